// Sections: segments | layout | the lose panel | the win panel
#include "game/scenes/levels/level_panels.h"

#include <algorithm>
#include <string>

#include "engine/anim/animation.h"
#include "engine/ui/widgets.h"
#include "game/levels/AddPropeller.h"
#include "game/levels/LMContinueGame.h"
#include "game/levels/LMGameUI.h"
#include "game/levels/LMLoseScript.h"
#include "game/levels/WinScript.h"
#include "game/scenes/kit/widgets.h"
#include "game/scenes/levels/level_prefabs.h"

namespace game::levels {

using eng::Color;
using eng::Object;
using eng::Rect;
namespace ui = eng::ui;
using namespace widgets;

namespace {

// The offer's colour until a video is ready, when LMContinueGame lights it up in blue.
const Color kOfferIdle = Color::rgba8(176, 186, 206);

// ---------------------------------------------------------------------------------------
// Segments: ten pills that fill one a second.

ui::SpriteRef segment_sprite(bool filled) {
  // The state is captured by value, so the sprite can be painted long after this call returns.
  return ui::make_sprite(filled ? "segment filled" : "segment empty",
                         [filled](eng::Painter& p, const Rect& b, Color t) {
                           // Half the shorter side rounds the ends into full half circles: a 50 by
                           // 34 segment gets a radius of 17.
                           const float r = std::min(b.w, b.h) * 0.5f;
                           if (!filled) {
                             p.fill_rounded_rect(b, r, ui::tint(Color{1, 1, 1, 0.45f}, t));
                             return;
                           }
                           // The blue pill is painted first and the white one over it, 4 smaller
                           // on each side. Taking the same 4 off the radius (17 to 13) keeps the
                           // blue rim equally thick round the ends.
                           p.fill_rounded_rect(b, r, ui::tint(Color::rgba8(20, 70, 170), t));
                           p.fill_rounded_rect(Rect{b.x + 4, b.y + 4, b.w - 8, b.h - 8}, r - 4,
                                               ui::tint(Color::rgba8(255, 255, 255), t));
                         });
}

// ---------------------------------------------------------------------------------------
// Layout: places on the panel (anchored at the screen's middle) or on the part named

struct EndLayout {
  static constexpr Vec2 kCard{860, 1240}, kCardOffset{0, 10};
  static constexpr float kLoseDim = 0.6f, kWinDim = 0.45f;
  // Anchor and pivot are both the top middle, so the ribbon's top stands 40 above the card's. At
  // 900 wide on a card of 860 it sticks out 20 at either side.
  static constexpr ui::Place kRibbon = at({0.5f, 1}, {0, 40}, {900, 190}, {0.5f, 1});
  static constexpr float kRibbonCorner = 70, kRibbonRim = 6;
  static constexpr ui::Place kBadge = at({0.5f, 0.5f}, {0, 20}, {260, 260});
  static constexpr float kLoseBadgeInset = 22, kWinBadgeInset = 36;
  static constexpr ui::Place kTitle = at({0.5f, 0.5f}, {0, 300}, {800, 220});
  static constexpr float kTitleFontUp = 6;
  /// The big buttons down the panel, one under the other.
  static constexpr Vec2 kButton{600, 140};
  // Buttons are 140 high and stand 170 apart, here and on the win panel, which leaves a gap of 30.
  // Changing the height of kButton means moving these too.
  static constexpr float kLoseRestartY = -230, kLoseMenuY = -400;
  static constexpr float kNextY = -110, kWinRestartY = -280, kWinMenuY = -450;
  // Takes the next level button's place by sharing kNextY, so one of the two has to be hidden
  // while the other shows.
  static constexpr ui::Place kAllDone = at({0.5f, 0.5f}, {0, kNextY}, {760, 120});
  // The three stars, the middle one a little higher.
  static constexpr float kStarFirstX = -220, kStarStep = 220, kStarY = 90, kMiddleStarY = 120;
  static constexpr Vec2 kStar{190, 190};
};

/// The continue offer: its video picture, its label and the countdown's ten segments.
struct OfferLayout {
  static constexpr ui::Place kOffer = at({0.5f, 0.5f}, {0, 20}, {760, 250});
  static constexpr float kCorner = 70, kRim = 6;
  static constexpr ui::Place kVideo = at({0, 1}, {90, -90}, {100, 100});
  // Shifted 55 right of the middle to leave the left end to the video picture. On an offer 760
  // wide it runs from 135 to 735, 25 short of the right edge.
  static constexpr ui::Place kLabel = at({0.5f, 1}, {55, -25}, {600, 130}, {0.5f, 1});
  static constexpr float kLabelFont = 46;
  static constexpr ui::Place kCountdown = at({0.5f, 0}, {0, 52}, {600, 34});
  // Segment k's middle from the countdown's left end: first at 30, then 60 apart.
  static constexpr float kSegmentFirst = 30, kSegmentStep = 60;
  // Each segment fills 50 of its 60 step, leaving gaps of 10. The tenth has its middle at 30 + 9 *
  // 60 = 570 and ends at 595, inside the countdown's 600.
  static constexpr Vec2 kSegment{50, 34};
};

using L = EndLayout;

ui::Text* title_text(Object* parent, const std::string& text) {
  return ui::make_text(parent, "Title", text, L::kTitle, kFontTitle + L::kTitleFontUp, kInk);
}

// Here y counts from the panel's middle, and negative values lie lower.
ui::Button* big_button(Object* panel, const std::string& name, const std::string& text, float y,
                       Color colour, std::function<void()> on_click) {
  return gradient_button(panel, name, text, at({0.5f, 0.5f}, {0, y}, L::kButton), colour,
                         std::move(on_click));
}

// The ribbon across the card's top with the panel's badge.
void ribbon_with_badge(Object* card, Color bottom, Color top, Color rim, ui::SpriteRef icon,
                       float inset) {
  ui::Image* band = ribbon(card, L::kRibbon, bottom, top, L::kRibbonCorner);
  band->outline_color = rim;
  band->outline_width = L::kRibbonRim;
  // The badge hangs on the ribbon, not on the card, so it follows the ribbon when that is moved.
  // It shares the ribbon's rim colour.
  badge(band->object(), "Badge", L::kBadge, rim, std::move(icon), inset);
}

// ---------------------------------------------------------------------------------------
// The lose panel

// The offer: child 0 its video picture, child 1 its label, child 2 the countdown.
Object* continue_offer(Object* panel, LMContinueGame* cg, ui::Text** label) {
  using O = OfferLayout;
  // The pieces below are made in the order of their child numbers, so anything added to the offer
  // belongs after the countdown.
  ui::Image* offer =
      ui::make_image(panel, "ContPanel", O::kOffer, kOfferIdle, ui::ImageShape::RoundedRect);
  offer->corner_radius = O::kCorner;
  offer->outline_color = Color{0.1f, 0.08f, 0.25f, 0.3f};
  offer->outline_width = O::kRim;
  Object* offer_o = offer->object();
  offer_o->add<ui::Button>()->on_click.push_back(call(cg, &LMContinueGame::ContinueGameButton));
  deco(offer_o, "Video", O::kVideo, {1, 1, 1, 1})->sprite = video_icon();
  ui::Text* offer_label = ui::make_text(offer_o, "Label", "Continue from last checkpoint 0/3",
                                        O::kLabel, O::kLabelFont, Color{1, 1, 1, 1});
  // A text too long for the 600 wide box goes on to another line instead of running out of it.
  offer_label->wrap = true;
  offer_label->shadow_color = Color{0.05f, 0.1f, 0.3f, 0.35f};
  offer_label->shadow_offset = {0, -4};
  *label = offer_label;
  ui::UIRect* row = ui::make_rect(offer_o, "Countdown", O::kCountdown);
  for (int k = 0; k < 10; ++k) {
    const float x = O::kSegmentFirst + O::kSegmentStep * static_cast<float>(k);
    // The pictures are assigned by index, not appended, so loadImgs must already have ten places.
    // The loop's count and that size change together.
    cg->loadImgs[static_cast<size_t>(k)] = deco(row->object(), "Segment" + std::to_string(k),
                                                at({0, 0.5f}, {x, 0}, O::kSegment), {1, 1, 1, 1});
  }
  pulse(offer_o, "contPanelAnim", 0.05f, 1.0f);
  // The offer starts hidden inside the panel, so showing the lose panel does not by itself show
  // it; LMContinueGame is handed this object as ContPanel.
  offer_o->set_active(false);
  return offer_o;
}

// Adds its four labels to the end of the caller's list: title, Restart, Menu and the offer's. The
// offer is built before the two buttons, yet its label goes last to match the numbering of the
// texts.
Object* lose_panel(const EndPanelParts& p, std::vector<ui::Text*>& labels) {
  const Panel lose = widgets::panel(p.canvas->object(), "LosePanel",
                                    {L::kCard, L::kCardOffset, kDim.with_alpha(L::kLoseDim)});
  Object* panel = lose.root;
  auto* show = panel->add<eng::Animation>();
  // Besides the pop, the panel fades in over the first 0.2 seconds. The clip's name is repeated as
  // the default clip below, so both must be renamed together.
  pop(show, "losePanelShow", 0.75f, 1.04f, 0.28f, 0.45f).alpha({{0, 0}, {0.2f, 1}});
  show->default_clip = "losePanelShow";
  ribbon_with_badge(lose.card->object(), Color::rgba8(255, 110, 120), Color::rgba8(255, 160, 130),
                    Color::rgba8(200, 70, 90), sad_balloon_icon(), L::kLoseBadgeInset);
  ui::Text* title = title_text(panel, "Level      \n      Failed!");

  // Must exist before the offer is built: continue_offer binds the offer's button to it and stores
  // the segments in its loadImgs.
  auto* cg = panel->add<LMContinueGame>();
  // Filled in by continue_offer, which returns the offer object and so hands the label back this
  // way.
  ui::Text* offer_label = nullptr;
  Object* offer = continue_offer(panel, cg, &offer_label);
  ui::Button* rest = big_button(panel, "LoseRestart", "Restart", L::kLoseRestartY, kOrange,
                                call(p.gameUI, &LMGameUI::Restart));
  ui::Button* home = big_button(panel, "LoseMenu", "Menu", L::kLoseMenuY, kBlue,
                                call(p.gameUI, &LMGameUI::LoadMenu));

  cg->addPropeller = p.editor;
  // Index 0 is the empty segment and 1 the filled one. Set before the loop below, which takes
  // index 0 to start the countdown empty.
  cg->loadSprites = {segment_sprite(false), segment_sprite(true)};
  cg->ContPanel = offer;
  for (const auto& seg : cg->loadImgs)
    if (ui::Image* img = seg.get()) img->sprite = cg->loadSprites[0];
  p.loseScript->LosePanel = panel;
  // Levels texts 19 to 22.
  for (ui::Text* t : {title, label_of(rest), label_of(home), offer_label}) labels.push_back(t);
  return panel;
}

// ---------------------------------------------------------------------------------------
// The win panel

// The stars, empty until the win sequence fills them one by one.
void stars(Object* panel, WinScript* win) {
  // One pair of sprites serves the three stars and StarState alike.
  const ui::SpriteRef empty = star_slot_icon(), earned = star_icon();
  for (int i = 0; i < 3; ++i) {
    // Gives -220, 0 and 220. With stars 190 wide, that leaves 30 between neighbours.
    const float x = L::kStarFirstX + L::kStarStep * static_cast<float>(i);
    const float y = i == 1 ? L::kMiddleStarY : L::kStarY;
    ui::Image* star =
        deco(panel, "Star" + std::to_string(i), at({0.5f, 0.5f}, {x, y}, L::kStar), {1, 1, 1, 1});
    star->sprite = empty;
    auto* a = star->object()->add<eng::Animation>();
    // The star swings from -40 degrees past upright to 8, then settles at 0. Its keys at 0.25 and
    // 0.5 seconds repeat the times given to pop, so the turn and the pop keep step.
    pop(a, "starShow", 0.2f, 1.35f, 0.25f, 0.5f)
        .rotation({{0, {0, 0, -40}}, {0.25f, {0, 0, 8}, eng::Ease::Out}, {0.5f, {0, 0, 0}}});
    // Appended from left to right, so index 1 is the raised middle star.
    win->Stars.push_back(star);
  }
  // Index 0 is the empty slot and 1 the earned star, the same order as the countdown's sprites.
  win->StarState = {empty, earned};
}

Object* win_panel(const EndPanelParts& p, std::vector<ui::Text*>& labels) {
  const Panel win = widgets::panel(p.canvas->object(), "WinPanel",
                                   {L::kCard, L::kCardOffset, kDim.with_alpha(L::kWinDim)});
  Object* panel = win.root;
  auto* show = panel->add<eng::Animation>();
  pop(show, "winPanelShow", 0.75f, 1.04f, 0.28f, 0.45f).alpha({{0, 0}, {0.2f, 1}});
  show->default_clip = "winPanelShow";
  ribbon_with_badge(win.card->object(), Color::rgba8(60, 200, 120), Color::rgba8(150, 235, 120),
                    Color::rgba8(30, 140, 80), levels_icon(), L::kWinBadgeInset);
  ui::Text* title = title_text(panel, "Level      \n      Passed!");
  stars(panel, p.winScript);

  ui::Button* next = big_button(panel, "NextLevel", "next level", L::kNextY, kGreen,
                                call(p.gameUI, &LMGameUI::NextLevel));
  ui::Text* done = ui::make_text(panel, "AllLevelsDone", "All levels passed!", L::kAllDone,
                                 kFontTitle, Color::rgba8(40, 150, 80));
  // Hidden at first because it lies on the next level button. WinScript gets both objects below
  // and so can swap them.
  done->object()->set_active(false);
  // Stands above Menu on the panel, but its label is listed after Menu's: the list follows the
  // numbers of the texts, not the layout.
  ui::Button* rest = big_button(panel, "WinRestart", "Restart", L::kWinRestartY, kOrange,
                                call(p.gameUI, &LMGameUI::Restart));
  ui::Button* home = big_button(panel, "WinMenu", "Menu", L::kWinMenuY, kBlue,
                                call(p.gameUI, &LMGameUI::LoadMenu));
  p.winScript->WinPanel = panel;
  p.winScript->NextLevelButton = next->object();
  p.winScript->AllLevelsDone = done->object();
  // Levels texts 23 to 26, then the line of the last level.
  for (ui::Text* t : {title, label_of(next), label_of(home), label_of(rest), done})
    labels.push_back(t);
  return panel;
}

}  // namespace

// The canvas, loseScript and winScript are used without a null check, so the caller must set them.
// The lose panel comes first because both functions append to one list: its four labels take texts
// 19 to 22 and the win panel's five take 23 to 27.
EndPanels build_end_panels(const EndPanelParts& p) {
  EndPanels out;
  out.lose = lose_panel(p, out.labels);
  out.win = win_panel(p, out.labels);
  return out;
}

}  // namespace game::levels
