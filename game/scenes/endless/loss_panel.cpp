// Sections: segments | badge and layout | the panel
#include "game/scenes/endless/loss_panel.h"

#include "engine/anim/animation.h"
#include "engine/core/engine.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/endless/GameContinue.h"
#include "game/endless/GameUI.h"
#include "game/endless/LoseScript.h"
#include "game/endless/PropellerController.h"
#include "game/hazards/SpawnInfinityTraps.h"
#include "game/lang/ReplayTexts.h"
#include "game/replay/replay_run.h"
#include "game/scenes/kit/art.h"
#include "game/scenes/kit/widgets.h"

namespace game::endless {

using eng::Color;
using eng::Object;
using eng::Rect;
using eng::Vec2;
namespace ui = eng::ui;
using namespace widgets;

namespace {

// Scene colours of the two offers: muted until a video is ready, when GameContinue lights
// them up.
const Color kOfferIdle = Color::rgba8(186, 174, 204);
const Color kCollectIdle = Color::rgba8(196, 170, 140);

// ---------------------------------------------------------------------------------------
// Segments: ten pills that run out one a second.

ui::SpriteRef segment_sprite(bool run_out) {
  return ui::make_sprite(
      run_out ? "segment run out" : "segment", [run_out](eng::Painter& p, const Rect& b, Color t) {
        const float r = std::min(b.w, b.h) * 0.5f;
        if (run_out) {
          p.fill_rounded_rect(b, r, ui::tint(Color{0.25f, 0.12f, 0.4f, 0.22f}, t));
          return;
        }
        p.fill_rounded_rect(b, r, ui::tint(Color::rgba8(120, 60, 200), t));
        p.fill_rounded_rect(Rect{b.x + 4, b.y + 4, b.w - 8, b.h - 8}, r - 4,
                            eng::Paint::vertical(b, ui::tint(Color::rgba8(255, 255, 255), t),
                                                 ui::tint(Color::rgba8(255, 236, 140), t)));
      });
}

// ---------------------------------------------------------------------------------------
// Badge and layout

/// Shows the balloon that was flying on the card's badge (the hub's, whatever the kind).
class FlyingBalloonBadge : public eng::Behaviour<FlyingBalloonBadge> {
 public:
  eng::Ref<PropellerController> hub;
  eng::Ref<ui::Image> icon;

  void on_enable() override {
    const PropellerController* h = hub.get();
    const Object* ball = h ? h->Ball.get() : nullptr;
    ui::Image* img = icon.get();
    if (!ball || !img) return;
    for (int k = 0; k < art::kBalloonKinds; ++k)
      if (ball->name == art::kBalloonNames[k]) img->sprite = balloon_picture(k);
  }
};

/// Stacks the card's rows under its ribbon, top to bottom, and sizes the card to the rows
/// that show: the offer and "Collect X2" come and go, and the card closes up around the rest.
/// The score lines are the panel's own child 1 and ride over the card.
class CardColumn : public eng::Behaviour<CardColumn> {
 public:
  struct Row {
    eng::Ref<ui::UIRect> rect;
    float height = 100;
  };
  eng::Ref<ui::UIRect> card;
  eng::Ref<ui::UIRect> scoreLines;  ///< the first row, a child of the panel
  float scoreHeight = 170;
  std::vector<Row> rows;  ///< children of the card, in order
  float top = 190;        ///< under the ribbon and its badge
  float gap = 34;
  float bottom = 60;
  float centreY = 30;  ///< the card's centre above the screen's

  void late_update(float) override { lay_out(); }
  void on_enable() override { lay_out(); }

  void lay_out() {
    ui::UIRect* c = card.get();
    if (!c) return;
    float y = top + scoreHeight;  // down from the card's top
    const float score_mid = top + scoreHeight * 0.5f;
    for (const Row& r : rows) {
      ui::UIRect* rect = r.rect.get();
      if (!rect || !rect->object()->active_self()) continue;
      y += gap;
      rect->set_anchored_position({0, -(y + r.height * 0.5f)});
      y += r.height;
    }
    const float height = y + bottom;
    c->set_size({c->size().x, height});
    c->set_anchored_position({0, centreY});
    if (ui::UIRect* s = scoreLines.get())
      s->set_anchored_position({0, centreY + height * 0.5f - score_mid});
  }
};

}  // namespace

// ---------------------------------------------------------------------------------------
// The panel

LossPanel build_loss_panel(const LossPanelParts& p) {
  LossPanel out;
  // The world dimmed behind the card; it also keeps presses off the steering area.
  const Panel lose = widgets::panel(p.canvas->object(), "LosePanel",
                                    {{860, 1100}, {0, 30}, kDim.with_alpha(0.6f)});
  Object* panel = lose.root;
  out.panel = panel;
  Object* card = lose.card->object();  // child 0

  // The card and the score lines pop in over a dim that covers the screen from the first
  // frame. The panel itself is held at full scale: a continue leaves it scaled to nothing,
  // and the next loss brings it back with this.
  auto* show = panel->add<eng::Animation>();
  eng::AnimationClip& clip = show->add_clip("losePanelShow", 0.45f);
  clip.scale({{0, {1, 1, 1}}});
  for (const char* part : {"Card", "ScoreText"})
    clip.scale({{0, {0.75f, 0.75f, 1}},
                {0.28f, {1.04f, 1.04f, 1}, eng::Ease::Out},
                {0.45f, {1, 1, 1}, eng::Ease::InOut}},
               part)
        .alpha({{0, 0}, {0.2f, 1}}, part);
  show->default_clip = "losePanelShow";

  // The ribbon across the card's top, carrying the balloon that was flying.
  ui::Image* band = ribbon(card, at({0.5f, 1}, {0, 40}, {900, 190}, {0.5f, 1}),
                           Color::rgba8(255, 110, 120), Color::rgba8(255, 160, 130), 70);
  band->outline_color = Color::rgba8(200, 70, 90);
  band->outline_width = 6;
  ui::Image* medal = badge(band->object(), "Badge", at({0.5f, 0.5f}, {0, 20}, {260, 260}),
                           Color::rgba8(200, 70, 90), sad_balloon_icon(), 34);
  auto* flying = medal->object()->add<FlyingBalloonBadge>();
  flying->hub = p.hub;
  if (Object* icon = medal->object()->find_child("Icon")) flying->icon = icon->get<ui::Image>();

  // Child 1: the score lines, written by the loss routine.
  ui::Text* lines = ui::make_text(panel, "ScoreText", "", at({0.5f, 0.5f}, {0, 330}, {780, 170}),
                                  kFontTitle, kInk);

  // The run's coins.
  ui::UIRect* earned = ui::make_rect(card, "Earned", at({0.5f, 1}, {0, -300}, {800, 100}));
  out.earnedLabel = ui::make_text(earned->object(), "EarnedText",
                                  "you earned:", at({0.5f, 0.5f}, {-90, 0}, {520, 100}), kFontBody,
                                  Color::rgba8(110, 100, 150));
  out.earnedLabel->halign = eng::HAlign::Right;
  deco(earned->object(), "Coin", at({0.5f, 0.5f}, {225, 0}, {92, 92}), {1, 1, 1, 1})->sprite =
      coin_icon();
  out.coins = ui::make_text(earned->object(), "CoinsInOneText", "0",
                            at({0.5f, 0.5f}, {345, 0}, {140, 100}), 72, Color::rgba8(230, 150, 20));
  out.coins->halign = eng::HAlign::Left;

  auto* gc = panel->add<GameContinue>();

  // "Collect X2": doubles the run's coins for a video.
  ui::Button* x2 =
      pill_button(card, "CollectX2But", "Collect X2", at({0.5f, 1}, {0, -450}, {560, 130}),
                  kCollectIdle, call(gc, &GameContinue::CollectX2Button), 58);
  auto* wobble = x2->object()->add<eng::Animation>();
  wobble->add_clip("collectX2Anim", 1.2f, eng::WrapMode::Loop)
      .rotation({{0, {0, 0, 0}},
                 {0.1f, {0, 0, 4}},
                 {0.2f, {0, 0, -4}},
                 {0.3f, {0, 0, 3}},
                 {0.4f, {0, 0, 0}},
                 {1.2f, {0, 0, 0}}})
      .scale({{0, {1, 1, 1}}, {0.15f, {1.06f, 1.06f, 1}}, {0.4f, {1, 1, 1}}, {1.2f, {1, 1, 1}}});
  out.collectLabel = label_of(x2);
  x2->object()->set_active(false);

  // The continue offer: a video for another go, while its ten segments run.
  ui::Button* offer =
      pill_button(card, "ContPanel", "Continue", at({0.5f, 1}, {0, -650}, {760, 250}), kOfferIdle,
                  call(gc, &GameContinue::ContinueGameButton), kFontTitle);
  Object* offer_o = offer->object();
  offer->get_component<ui::Image>()->corner_radius = 70;
  out.continueLabel = label_of(offer);
  if (auto* r = out.continueLabel->get_component<ui::UIRect>())
    ui::apply_place(r, at({0.5f, 1}, {60, -30}, {580, 120}, {0.5f, 1}));
  // Deep violet on the pale lilac the offer takes when a video is ready.
  out.continueLabel->color = Color::rgba8(92, 38, 160);
  out.continueLabel->shadow_color = Color{1, 1, 1, 0.55f};
  out.continueLabel->shadow_offset = {0, -4};
  deco(offer_o, "Video", at({0, 1}, {90, -90}, {100, 100}), {1, 1, 1, 1})->sprite = video_icon();
  ui::UIRect* row = ui::make_rect(offer_o, "Countdown", at({0.5f, 0}, {0, 52}, {600, 34}));
  for (int k = 0; k < 10; ++k) {
    ui::Image* seg =
        deco(row->object(), "Segment" + std::to_string(k),
             at({0, 0.5f}, {30.0f + 60.0f * static_cast<float>(k), 0}, {50, 34}), {1, 1, 1, 1});
    gc->loadImgs[static_cast<size_t>(k)] = seg;
  }
  pulse(offer_o, "contPanelAnim", 0.05f, 1.0f);
  offer_o->set_active(false);

  // The ways out, as on the pause panel.
  ui::UIRect* exits = ui::make_rect(card, "Exits", at({0.5f, 1}, {0, -850}, {440, 176}));
  round_button(exits->object(), "LoseRestart", at({0.5f, 0.5f}, {-130, 0}, {170, 170}), kOrange,
               restart_icon(), call(p.gameUI, &GameUI::Restart));
  round_button(exits->object(), "LoseMenu", at({0.5f, 0.5f}, {130, 0}, {170, 170}), kBlue,
               home_icon(), call(p.gameUI, &GameUI::LoadMenu));

  // This run, played again as it was flown.
  const ui::Button* watch = pill_button(
      card, "WatchRun", replay_texts::text(replay_texts::WatchRun),
      at({0.5f, 1}, {0, -1000}, {520, 110}), Color::rgba8(255, 110, 120),
      [] { replay::watch_this_run(); }, kFontSmall);

  // The card closes up around the rows it shows.
  auto* column = panel->add<CardColumn>();
  column->card = lose.card->get_component<ui::UIRect>();
  column->scoreLines = lines->get_component<ui::UIRect>();
  column->rows = {{earned, 100},
                  {x2->get_component<ui::UIRect>(), 130},
                  {offer->get_component<ui::UIRect>(), 250},
                  {exits, 176},
                  {watch->get_component<ui::UIRect>(), 110}};

  gc->loadSprites = {segment_sprite(false), segment_sprite(true)};
  gc->spawnInfinity = p.spawner;
  gc->ContPanel = offer_o;
  gc->CollectX2But = x2->object();
  gc->propellerController = p.hub;
  gc->ScoreText = p.scoreText;
  gc->armorPanel = p.armorPanel;
  gc->armorLine = p.armorLine;
  gc->bonText = p.bonText;
  gc->plusCristalsText = p.plusCristals;
  gc->rewardText = p.rewardText;
  for (const auto& seg : gc->loadImgs)
    if (ui::Image* img = seg.get()) img->sprite = gc->loadSprites[0];

  if (p.loseScript) p.loseScript->LosePanel = panel;
  return out;
}

}  // namespace game::endless
