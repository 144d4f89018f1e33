#include "game/scenes/endless/missions_ui.h"

#include "engine/anim/animation.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "game/endless/PropellerController.h"
#include "game/endless/ShownForAWhile.h"
#include "game/endless/TasksInfinityMode.h"
#include "game/scenes/kit/widgets.h"

namespace game::endless {

using eng::Color;
namespace ui = eng::ui;
using namespace widgets;

namespace {

// The praise line in the safe area, under the score (anchored at the area's top).
constexpr ui::Place kPraise = at({0.5f, 1}, {0, -300}, {620, 110});
constexpr float kPraiseFont = 44, kPraiseRing = 5;

}  // namespace

ui::Text* build_missions_ui(const MissionsUiParts& p) {
  // The praise for a fast climb: small, right under the score, clear of the column's middle
  // where the hazards come down, and gone after a few seconds (the next window's praise
  // brings it back). Pink, so it never reads as
  // the gold bonus message; a deep plum ring keeps it readable on every sky (a pink fill
  // alone vanishes into the sunset).
  eng::Object* parent = p.hud ? p.hud : p.canvas->object();
  ui::Text* praise =
      label(parent, "RewardForSpeedText", "", kPraise, kPraiseFont, Color::rgba8(255, 196, 232));
  praise->outline_color = Color::rgba8(72, 8, 56);
  praise->outline_width = kPraiseRing;
  praise->shadow_color = Color{0.2f, 0.02f, 0.2f, 0.45f};
  praise->object()->add<ShownForAWhile>()->seconds = 3;
  pop(praise->object()->add<eng::Animation>(), "rewardForSpeedanim", 0.3f, 1.2f, 0.2f, 0.6f)
      .rotation({{0, {0, 0, -8}}, {0.2f, {0, 0, 4}}, {0.6f, {0, 0, 0}, eng::Ease::InOut}});

  // The coin of a kick flight: a bigger bounce than a plain "+1".
  if (p.plusCristals)
    if (auto* a = p.plusCristals->get_component<eng::Animation>())
      a->add_clip("plusCristalanim", 1.0f)
          .scale({{0, {0.4f, 0.4f, 1}},
                  {0.2f, {1.5f, 1.5f, 1}, eng::Ease::Out},
                  {0.45f, {0.95f, 0.95f, 1}},
                  {0.6f, {1.1f, 1.1f, 1}},
                  {1.0f, {1, 1, 1}, eng::Ease::InOut}})
          .rotation({{0, {0, 0, 0}}, {0.2f, {0, 0, 10}}, {0.45f, {0, 0, -6}}, {0.7f, {0, 0, 0}}});

  // The score swells once for every 20 points.
  eng::Animation* score_pop = nullptr;
  if (p.score) {
    score_pop = p.score->object()->add<eng::Animation>();
    pop(score_pop, "scoreAnim", 1, 1.35f, 0.15f, 0.5f);
  }

  // The rewards' chime and coin play on a sound source beside the missions.
  TasksInfinityMode* m = p.missions;
  m->object()->add<eng::AudioSource>();
  m->rewardClips = {eng::clips().get("chime"), eng::clips().get("coin")};
  m->propellerController = p.hub;
  m->rewardForSpeedText = praise;
  m->plusCristalsText = p.plusCristals;
  m->scoreAnim = score_pop;
  return praise;
}

}  // namespace game::endless
