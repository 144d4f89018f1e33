// Sections: segments | badge and column | layout and parts | the panel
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
// Badge and column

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

// ---------------------------------------------------------------------------------------
// Layout: places on the card (anchored at its top middle, where CardColumn stacks the rows
// again as they come and go) or on the row named.

struct LossLayout {
  static constexpr Vec2 kCard{860, 1100}, kCardOffset{0, 30};
  static constexpr float kDimAlpha = 0.6f;
  static constexpr ui::Place kRibbon = at({0.5f, 1}, {0, 40}, {900, 190}, {0.5f, 1});
  static constexpr float kRibbonCorner = 70, kRibbonRim = 6;
  static constexpr ui::Place kBadge = at({0.5f, 0.5f}, {0, 20}, {260, 260});
  static constexpr float kBadgeInset = 34;
  /// The score lines over the card; the column keeps them under the ribbon.
  static constexpr ui::Place kScoreLines = at({0.5f, 0.5f}, {0, 330}, {780, 170});

  static constexpr ui::Place kEarned = at({0.5f, 1}, {0, -300}, {800, 100});
  static constexpr ui::Place kEarnedText = at({0.5f, 0.5f}, {-90, 0}, {520, 100});
  static constexpr ui::Place kEarnedCoin = at({0.5f, 0.5f}, {225, 0}, {92, 92});
  static constexpr ui::Place kEarnedCount = at({0.5f, 0.5f}, {345, 0}, {140, 100});
  static constexpr float kEarnedCountFont = 72;

  static constexpr ui::Place kCollectX2 = at({0.5f, 1}, {0, -450}, {560, 130});
  static constexpr float kCollectX2Font = 58;

  static constexpr ui::Place kOffer = at({0.5f, 1}, {0, -650}, {760, 250});
  static constexpr float kOfferCorner = 70;
  static constexpr ui::Place kOfferLabel = at({0.5f, 1}, {60, -30}, {580, 120}, {0.5f, 1});
  static constexpr ui::Place kOfferVideo = at({0, 1}, {90, -90}, {100, 100});
  static constexpr ui::Place kCountdown = at({0.5f, 0}, {0, 52}, {600, 34});
  // Segment k's middle from the countdown's left end: first at 30, then 60 apart.
  static constexpr float kSegmentFirst = 30, kSegmentStep = 60;
  static constexpr Vec2 kSegment{50, 34};

  static constexpr ui::Place kExits = at({0.5f, 1}, {0, -850}, {440, 176});
  static constexpr float kExitApart = 130;  // each way out from the row's middle
  static constexpr Vec2 kExitButton{170, 170};

  static constexpr ui::Place kWatchRun = at({0.5f, 1}, {0, -1000}, {520, 110});
};
using L = LossLayout;

// The card and the score lines pop in over a dim that covers the screen from the first
// frame. The panel itself is held at full scale: a continue leaves it scaled to nothing,
// and the next loss brings it back with this.
void show_animation(Object* panel) {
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
}

// The ribbon across the card's top, carrying the balloon that was flying.
void ribbon_with_balloon(Object* card, PropellerController* hub) {
  ui::Image* band = ribbon(card, L::kRibbon, Color::rgba8(255, 110, 120),
                           Color::rgba8(255, 160, 130), L::kRibbonCorner);
  band->outline_color = Color::rgba8(200, 70, 90);
  band->outline_width = L::kRibbonRim;
  ui::Image* medal = badge(band->object(), "Badge", L::kBadge, Color::rgba8(200, 70, 90),
                           sad_balloon_icon(), L::kBadgeInset);
  auto* flying = medal->object()->add<FlyingBalloonBadge>();
  flying->hub = hub;
  if (Object* icon = medal->object()->find_child("Icon")) flying->icon = icon->get<ui::Image>();
}

// The run's coins.
ui::UIRect* earned_row(Object* card, LossPanel& out) {
  ui::UIRect* earned = ui::make_rect(card, "Earned", L::kEarned);
  out.earnedLabel = ui::make_text(earned->object(), "EarnedText", "you earned:", L::kEarnedText,
                                  kFontBody, Color::rgba8(110, 100, 150));
  out.earnedLabel->halign = eng::HAlign::Right;
  deco(earned->object(), "Coin", L::kEarnedCoin, {1, 1, 1, 1})->sprite = coin_icon();
  out.coins = ui::make_text(earned->object(), "CoinsInOneText", "0", L::kEarnedCount,
                            L::kEarnedCountFont, Color::rgba8(230, 150, 20));
  out.coins->halign = eng::HAlign::Left;
  return earned;
}

// "Collect X2": doubles the run's coins for a video; it wobbles to be seen.
ui::Button* collect_x2(Object* card, GameContinue* gc, LossPanel& out) {
  ui::Button* x2 = pill_button(card, "CollectX2But", "Collect X2", L::kCollectX2, kCollectIdle,
                               call(gc, &GameContinue::CollectX2Button), L::kCollectX2Font);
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
  return x2;
}

// The continue offer: a video for another go, while its ten segments run.
ui::Button* continue_offer(Object* card, GameContinue* gc, LossPanel& out) {
  ui::Button* offer = pill_button(card, "ContPanel", "Continue", L::kOffer, kOfferIdle,
                                  call(gc, &GameContinue::ContinueGameButton), kFontTitle);
  Object* offer_o = offer->object();
  offer->get_component<ui::Image>()->corner_radius = L::kOfferCorner;
  out.continueLabel = label_of(offer);
  if (auto* r = out.continueLabel->get_component<ui::UIRect>()) ui::apply_place(r, L::kOfferLabel);
  // Deep violet on the pale lilac the offer takes when a video is ready.
  out.continueLabel->color = Color::rgba8(92, 38, 160);
  out.continueLabel->shadow_color = Color{1, 1, 1, 0.55f};
  out.continueLabel->shadow_offset = {0, -4};
  deco(offer_o, "Video", L::kOfferVideo, {1, 1, 1, 1})->sprite = video_icon();
  ui::UIRect* row = ui::make_rect(offer_o, "Countdown", L::kCountdown);
  for (int k = 0; k < 10; ++k) {
    const float x = L::kSegmentFirst + L::kSegmentStep * static_cast<float>(k);
    gc->loadImgs[static_cast<size_t>(k)] = deco(row->object(), "Segment" + std::to_string(k),
                                                at({0, 0.5f}, {x, 0}, L::kSegment), {1, 1, 1, 1});
  }
  pulse(offer_o, "contPanelAnim", 0.05f, 1.0f);
  offer_o->set_active(false);
  return offer;
}

// The ways out, as on the pause panel.
ui::UIRect* exits_row(Object* card, GameUI* game_ui) {
  ui::UIRect* exits = ui::make_rect(card, "Exits", L::kExits);
  round_button(exits->object(), "LoseRestart",
               at({0.5f, 0.5f}, {-L::kExitApart, 0}, L::kExitButton), kOrange, restart_icon(),
               call(game_ui, &GameUI::Restart));
  round_button(exits->object(), "LoseMenu", at({0.5f, 0.5f}, {L::kExitApart, 0}, L::kExitButton),
               kBlue, home_icon(), call(game_ui, &GameUI::LoadMenu));
  return exits;
}

// What the continue offer and "Collect X2" work on.
void wire_continue(GameContinue* gc, const LossPanelParts& p, Object* offer, Object* x2) {
  gc->loadSprites = {segment_sprite(false), segment_sprite(true)};
  gc->spawnInfinity = p.spawner;
  gc->ContPanel = offer;
  gc->CollectX2But = x2;
  gc->propellerController = p.hub;
  gc->ScoreText = p.scoreText;
  gc->armorPanel = p.armorPanel;
  gc->armorLine = p.armorLine;
  gc->bonText = p.bonText;
  gc->plusCristalsText = p.plusCristals;
  gc->rewardText = p.rewardText;
  for (const auto& seg : gc->loadImgs)
    if (ui::Image* img = seg.get()) img->sprite = gc->loadSprites[0];
}

}  // namespace

// ---------------------------------------------------------------------------------------
// The panel

LossPanel build_loss_panel(const LossPanelParts& p) {
  LossPanel out;
  // The world dimmed behind the card; it also keeps presses off the steering area.
  const Panel lose = widgets::panel(p.canvas->object(), "LosePanel",
                                    {L::kCard, L::kCardOffset, kDim.with_alpha(L::kDimAlpha)});
  Object* panel = lose.root;
  out.panel = panel;
  Object* card = lose.card->object();  // child 0
  show_animation(panel);
  ribbon_with_balloon(card, p.hub);
  // Child 1: the score lines, written by the loss routine.
  ui::Text* lines = ui::make_text(panel, "ScoreText", "", L::kScoreLines, kFontTitle, kInk);

  ui::UIRect* earned = earned_row(card, out);
  auto* gc = panel->add<GameContinue>();
  ui::Button* x2 = collect_x2(card, gc, out);
  ui::Button* offer = continue_offer(card, gc, out);
  ui::UIRect* exits = exits_row(card, p.gameUI);
  // This run, played again as it was flown.
  const ui::Button* watch = pill_button(
      card, "WatchRun", replay_texts::text(replay_texts::WatchRun), L::kWatchRun,
      Color::rgba8(255, 110, 120), [] { replay::watch_this_run(); }, kFontSmall);

  // The card closes up around the rows it shows.
  auto* column = panel->add<CardColumn>();
  column->card = lose.card->get_component<ui::UIRect>();
  column->scoreLines = lines->get_component<ui::UIRect>();
  column->rows = {{earned, L::kEarned.size.y},
                  {x2->get_component<ui::UIRect>(), L::kCollectX2.size.y},
                  {offer->get_component<ui::UIRect>(), L::kOffer.size.y},
                  {exits, L::kExits.size.y},
                  {watch->get_component<ui::UIRect>(), L::kWatchRun.size.y}};

  wire_continue(gc, p, offer->object(), x2->object());
  if (p.loseScript) p.loseScript->LosePanel = panel;
  return out;
}

}  // namespace game::endless
