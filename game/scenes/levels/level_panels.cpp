// Sections: segments | the lose panel | the win panel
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
  // `filled` is captured by value, so the painter does not depend on this call's variables when it
  // runs later.
  return ui::make_sprite(filled ? "segment filled" : "segment empty",
                         [filled](eng::Painter& p, const Rect& b, Color t) {
                           // Half the shorter side gives fully round ends: a 50 by 34 segment gets
                           // a radius of 17.
                           const float r = std::min(b.w, b.h) * 0.5f;
                           if (!filled) {
                             p.fill_rounded_rect(b, r, ui::tint(Color{1, 1, 1, 0.45f}, t));
                             return;
                           }
                           p.fill_rounded_rect(b, r, ui::tint(Color::rgba8(20, 70, 170), t));
                           // The white is inset by 4 on each side and its radius drops by the same
                           // 4, which keeps the blue rim even around the ends: 50 by 34 with
                           // radius 17 becomes 42 by 26 with radius 13.
                           p.fill_rounded_rect(Rect{b.x + 4, b.y + 4, b.w - 8, b.h - 8}, r - 4,
                                               ui::tint(Color::rgba8(255, 255, 255), t));
                         });
}

ui::Text* title_text(Object* parent, const std::string& text, float y) {
  ui::Text* t = ui::make_text(parent, "Title", text, at({0.5f, 0.5f}, {0, y}, {800, 220}),
                              kFontTitle + 6, kInk);
  return t;
}

// ---------------------------------------------------------------------------------------
// The lose panel

Object* lose_panel(const EndPanelParts& p, std::vector<ui::Text*>& labels) {
  const Panel lose = widgets::panel(p.canvas->object(), "LosePanel",
                                    {{860, 1240}, {0, 10}, kDim.with_alpha(0.6f)});
  Object* panel = lose.root;
  auto* show = panel->add<eng::Animation>();
  // alpha() adds its keys to the same clip, so the fade plays together with the pop and is
  // complete at 0.2 s.
  pop(show, "losePanelShow", 0.75f, 1.04f, 0.28f, 0.45f).alpha({{0, 0}, {0.2f, 1}});
  show->default_clip = "losePanelShow";

  ui::Image* band = ribbon(lose.card->object(), at({0.5f, 1}, {0, 40}, {900, 190}, {0.5f, 1}),
                           Color::rgba8(255, 110, 120), Color::rgba8(255, 160, 130), 70);
  band->outline_color = Color::rgba8(200, 70, 90);
  band->outline_width = 6;
  badge(band->object(), "Badge", at({0.5f, 0.5f}, {0, 20}, {260, 260}), Color::rgba8(200, 70, 90),
        sad_balloon_icon());
  ui::Text* title = title_text(panel, "Level      \n      Failed!", 300);

  // The script sits on the panel and not on the offer, so switching the offer off further down
  // leaves the script's own object on.
  auto* cg = panel->add<LMContinueGame>();

  // The offer: child 0 its video picture, child 1 its label, child 2 the countdown.
  ui::Image* offer = ui::make_image(panel, "ContPanel", at({0.5f, 0.5f}, {0, 20}, {760, 250}),
                                    kOfferIdle, ui::ImageShape::RoundedRect);
  offer->corner_radius = 70;
  offer->outline_color = Color{0.1f, 0.08f, 0.25f, 0.3f};
  offer->outline_width = 6;
  Object* offer_o = offer->object();
  offer_o->add<ui::Button>()->on_click.push_back(call(cg, &LMContinueGame::ContinueGameButton));
  // The order in which the next three are made gives them their child indices, so another child of
  // the offer has to be made after the countdown.
  deco(offer_o, "Video", at({0, 1}, {90, -90}, {100, 100}), {1, 1, 1, 1})->sprite = video_icon();
  ui::Text* offer_label =
      ui::make_text(offer_o, "Label", "Continue from last checkpoint 0/3",
                    at({0.5f, 1}, {55, -25}, {600, 130}, {0.5f, 1}), 46, Color{1, 1, 1, 1});
  offer_label->wrap = true;
  offer_label->shadow_color = Color{0.05f, 0.1f, 0.3f, 0.35f};
  offer_label->shadow_offset = {0, -4};
  ui::UIRect* row = ui::make_rect(offer_o, "Countdown", at({0.5f, 0}, {0, 52}, {600, 34}));
  for (int k = 0; k < 10; ++k) {
    // Positions run from 30 to 570 in steps of 60, evenly placed in the 600 wide row, and pills 50
    // wide leave gaps of 10.
    ui::Image* seg =
        deco(row->object(), "Segment" + std::to_string(k),
             at({0, 0.5f}, {30.0f + 60.0f * static_cast<float>(k), 0}, {50, 34}), {1, 1, 1, 1});
    // Assigned by index and not appended, so loadImgs must already have at least ten slots; slot k
    // is the k-th pill from the left.
    cg->loadImgs[static_cast<size_t>(k)] = seg;
  }
  pulse(offer_o, "contPanelAnim", 0.05f, 1.0f);
  offer_o->set_active(false);

  const Vec2 big{600, 140};
  ui::Button* rest =
      gradient_button(panel, "LoseRestart", "Restart", at({0.5f, 0.5f}, {0, -230}, big), kOrange,
                      call(p.gameUI, &LMGameUI::Restart));
  ui::Button* home = gradient_button(panel, "LoseMenu", "Menu", at({0.5f, 0.5f}, {0, -400}, big),
                                     kBlue, call(p.gameUI, &LMGameUI::LoadMenu));

  cg->addPropeller = p.editor;
  // Index 0 is the empty pill and index 1 the filled one. This has to be set before the loop
  // below, which gives every pill loadSprites[0].
  cg->loadSprites = {segment_sprite(false), segment_sprite(true)};
  cg->ContPanel = offer_o;
  for (const auto& seg : cg->loadImgs)
    if (ui::Image* img = seg.get()) img->sprite = cg->loadSprites[0];
  p.loseScript->LosePanel = panel;
  // Levels texts 19 to 22.
  for (ui::Text* t : {title, label_of(rest), label_of(home), offer_label}) labels.push_back(t);
  return panel;
}

// ---------------------------------------------------------------------------------------
// The win panel

Object* win_panel(const EndPanelParts& p, std::vector<ui::Text*>& labels) {
  // Built like the lose panel: the ribbon hangs on the card, while the title, stars and buttons
  // are children of the root, which also carries the show animation.
  const Panel win = widgets::panel(p.canvas->object(), "WinPanel",
                                   {{860, 1240}, {0, 10}, kDim.with_alpha(0.45f)});
  Object* panel = win.root;
  auto* show = panel->add<eng::Animation>();
  pop(show, "winPanelShow", 0.75f, 1.04f, 0.28f, 0.45f).alpha({{0, 0}, {0.2f, 1}});
  show->default_clip = "winPanelShow";

  ui::Image* band = ribbon(win.card->object(), at({0.5f, 1}, {0, 40}, {900, 190}, {0.5f, 1}),
                           Color::rgba8(60, 200, 120), Color::rgba8(150, 235, 120), 70);
  band->outline_color = Color::rgba8(30, 140, 80);
  band->outline_width = 6;
  badge(band->object(), "Badge", at({0.5f, 0.5f}, {0, 20}, {260, 260}), Color::rgba8(30, 140, 80),
        levels_icon(), 36);
  ui::Text* title = title_text(panel, "Level      \n      Passed!", 300);

  // The stars, empty until the win sequence fills them one by one.
  const ui::SpriteRef empty = star_slot_icon(), earned = star_icon();
  for (int i = 0; i < 3; ++i) {
    // Gives x = -220, 0 and 220, so stars 190 wide stand 30 apart.
    const float x = -220.0f + 220.0f * static_cast<float>(i);
    const float y = i == 1 ? 120.0f : 90.0f;  // the middle one a little higher
    ui::Image* star =
        deco(panel, "Star" + std::to_string(i), at({0.5f, 0.5f}, {x, y}, {190, 190}), {1, 1, 1, 1});
    star->sprite = empty;
    auto* a = star->object()->add<eng::Animation>();
    // The turn is keyed on the same clip as the pop: it swings from -40 degrees past upright to 8
    // and settles at 0 after half a second. Unlike the panel's clip, it is not made a default clip
    // here.
    pop(a, "starShow", 0.2f, 1.35f, 0.25f, 0.5f)
        .rotation({{0, {0, 0, -40}}, {0.25f, {0, 0, 8}, eng::Ease::Out}, {0.5f, {0, 0, 0}}});
    // Appended from left to right, so Stars[i] is the object "Star" + i as long as the list was
    // empty before. Building twice on one WinScript would leave six entries.
    p.winScript->Stars.push_back(star);
  }
  // The order matters as with the pills: 0 is the empty slot, 1 the earned star.
  p.winScript->StarState = {empty, earned};

  const Vec2 big{600, 140};
  ui::Button* next =
      gradient_button(panel, "NextLevel", "next level", at({0.5f, 0.5f}, {0, -110}, big), kGreen,
                      call(p.gameUI, &LMGameUI::NextLevel));
  // Takes the same place as the next level button, at y = -110, so only one of the two should be
  // switched on at a time. It starts off.
  ui::Text* done =
      ui::make_text(panel, "AllLevelsDone", "All levels passed!",
                    at({0.5f, 0.5f}, {0, -110}, {760, 120}), kFontTitle, Color::rgba8(40, 150, 80));
  done->object()->set_active(false);
  ui::Button* rest =
      gradient_button(panel, "WinRestart", "Restart", at({0.5f, 0.5f}, {0, -280}, big), kOrange,
                      call(p.gameUI, &LMGameUI::Restart));
  ui::Button* home = gradient_button(panel, "WinMenu", "Menu", at({0.5f, 0.5f}, {0, -450}, big),
                                     kBlue, call(p.gameUI, &LMGameUI::LoadMenu));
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
// Both calls append to the one label list, so the lose panel has to come first: its four labels
// take indices 0 to 3 (texts 19 to 22) and the win panel's five take 4 to 8 (texts 23 to 27).
// Within the win panel the menu label comes before the restart label, the reverse of the lose
// panel.
EndPanels build_end_panels(const EndPanelParts& p) {
  EndPanels out;
  out.lose = lose_panel(p, out.labels);
  out.win = win_panel(p, out.labels);
  return out;
}

}  // namespace game::levels
