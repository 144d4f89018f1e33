// The level list: fifteen level buttons on a card, three in a row, and the place where the
// levels mode attaches its managers.
#include <string>

#include "engine/anim/animation.h"
#include "engine/core/engine.h"
#include "engine/ui/widgets.h"
#include "game/lang/LangsInMenu.h"
#include "game/lang/MyLangSystem.h"
#include "game/levels/LevelsManager.h"
#include "game/levels/StarsManager.h"
#include "game/menu/MenuUI.h"
#include "game/scenes/kit/widgets.h"
#include "game/scenes/menu/menu_scene.h"

namespace game::menu {

using eng::Color;
using eng::Object;
namespace ui = eng::ui;
using namespace widgets;

const Color kLevelLocked = Color::rgba8(150, 160, 190);

namespace {

// Layout: the list's card, the grid of buttons under its title (anchored at the card's top
// middle), and the parts of a button (anchored at its bottom, middle or top-right corner).
struct LevelListLayout {
  static constexpr Vec2 kCard{960, 1460}, kCardOffset{0, -20};
  static constexpr int kColumns = 3, kRows = 5;
  static constexpr float kButtonW = 250, kButtonH = 214;
  static constexpr float kGapX = 30, kGapY = 26;
  static constexpr float kGridDown = -215;  // under the title ribbon
  /// The line said instead of the grid where the levels cannot be read.
  static constexpr ui::Place kUnavailable = at({0.5f, 1}, {0, -520}, {800, 300}, {0.5f, 1});
  static constexpr float kUnavailableFont = 56;
  // A button: its three stars in a row along the bottom, the number (or the lock) above them,
  // the all-stars badge at its top-right corner.
  static constexpr float kStarsUp = 44, kStarApart = 62;
  static constexpr Vec2 kStar{58, 58};
  static constexpr ui::Place kNumber = at({0.5f, 0.5f}, {0, 26}, {200, 110});
  static constexpr float kNumberFont = 92;
  static constexpr ui::Place kLock = at({0.5f, 0.5f}, {0, 8}, {110, 110});
  static constexpr ui::Place kBadge = at({1, 1}, {-14, -14}, {78, 78});
  static constexpr float kBadgeInset = 12;
};
using L = LevelListLayout;
// The unlocked look: the colour the level list's manager tints an open level with.
const Color kLevelOpen{0.07843138f, 0.8f, 0.8f, 1};

// A level button's body: a white rounded tile with a soft top light and a darker rim, so
// that the colour of its image (locked grey, open teal) shows through as its own.
ui::SpriteRef level_tile() {
  return ui::make_sprite("level tile", [](eng::Painter& p, const eng::Rect& b, Color t) {
    const float r = std::min(b.w, b.h) * 0.22f;
    p.fill_rounded_rect(b, r, ui::tint(Color{0.55f, 0.58f, 0.66f, 1}, t));
    const eng::Rect in{b.x + 7, b.y + 12, b.w - 14, b.h - 19};
    p.fill_rounded_rect(in, r - 6,
                        eng::Paint::vertical(in, ui::tint(Color{0.86f, 0.88f, 0.92f, 1}, t),
                                             ui::tint(Color{1, 1, 1, 1}, t)));
    p.fill_rounded_rect(eng::Rect{in.x + 16, in.top() - 0.3f * in.h, in.w - 32, 0.22f * in.h},
                        r * 0.5f, Color{1, 1, 1, 0.22f * t.a});
  });
}

Object* level_button(const Parts& p, Object* grid, int n, ui::Image** out) {
  const int row = n / L::kColumns, col = n % L::kColumns;
  const float x = (static_cast<float>(col) - 1) * (L::kButtonW + L::kGapX);
  const float y = -static_cast<float>(row) * (L::kButtonH + L::kGapY);
  ui::Image* body = ui::make_image(grid, "LevelBut" + std::to_string(n),
                                   at({0.5f, 1}, {x, y}, {L::kButtonW, L::kButtonH}, {0.5f, 1}),
                                   n == 0 ? kLevelOpen : kLevelLocked);
  body->sprite = level_tile();
  Object* o = body->object();
  // Children in the order the level list's manager counts on: stars, number, lock, badge.
  for (int s = 0; s < 3; ++s) {
    ui::Image* star =
        deco(o, "Star" + std::to_string(s),
             at({0.5f, 0}, {(static_cast<float>(s) - 1) * L::kStarApart, L::kStarsUp}, L::kStar),
             {1, 1, 1, 1});
    star->sprite = star_slot_icon();
    star->object()->set_active(n == 0);
  }
  ui::Text* num = label(o, "Num", std::to_string(n + 1), L::kNumber, L::kNumberFont);
  num->object()->set_active(n == 0);
  ui::Image* lock = deco(o, "Lock", L::kLock, {1, 1, 1, 1});
  lock->sprite = lock_icon();
  lock->object()->set_active(n != 0);
  ui::Image* medal = badge(o, "Badge", L::kBadge, kGold, star_icon(), L::kBadgeInset);
  medal->object()->set_active(false);

  auto* anim = o->add<eng::Animation>();
  anim->add_clip("LevelButAnim", 1.6f, eng::WrapMode::Loop)
      .scale({{0, {1, 1, 1}},
              {0.8f, {1.04f, 1.04f, 1}, eng::Ease::InOut},
              {1.6f, {1, 1, 1}, eng::Ease::InOut}});
  auto* button = o->add<ui::Button>();
  button->on_click.push_back(call(p.menu, &MenuUI::SetLevelNum, n));
  button->on_click.push_back(call(p.menu, &MenuUI::LoadLevel, 1));
  *out = body;
  return o;
}

}  // namespace

LevelList build_level_list(const Parts& p) {
  LevelList list;
  const Panel panel = widgets::panel(p.canvas->object(), "LevelScroll", {L::kCard, L::kCardOffset});
  list.panel = panel.root;
  list.managers =
      ui::make_rect(p.canvas->object(), "LevelListManagers", at({0.5f, 0.5f}, {}, {0, 0}))
          ->object();
  Object* card = panel.card->object();
  auto* show = card->add<eng::Animation>();
  pop(show, "show", 0.7f, 1.04f, 0.2f, 0.32f).alpha({{0, 0}, {0.12f, 1}});
  show->play_automatically = true;
  ui::Text* title = title_ribbon(card, LangsInMenu::Word(1), Color::rgba8(40, 180, 120),
                                 Color::rgba8(110, 225, 150));
  p.lang->MoreButtonsTexts.push_back({1, title});
  close_button(card, "LevelsClose", call(p.menu, &MenuUI::LevelScrollActive));

  Object* grid = ui::make_rect(card, "LevelGrid",
                               at({0.5f, 1}, {0, L::kGridDown},
                                  {L::kColumns * L::kButtonW + (L::kColumns - 1) * L::kGapX,
                                   L::kRows * L::kButtonH + (L::kRows - 1) * L::kGapY},
                                  {0.5f, 1}))
                     ->object();
  for (int n = 0; n < keys::kLevelCount; ++n)
    level_button(p, grid, n, &list.buttons[static_cast<size_t>(n)]);
  ui::Text* unavailable = card_text(card, "LevelsUnavailable", LangsInMenu::Own(kLevelsUnavailable),
                                    L::kUnavailable, L::kUnavailableFont);
  unavailable->wrap = true;
  p.lang->OwnTextLabels.push_back({kLevelsUnavailable, unavailable});
  unavailable->object()->set_active(false);
  list.unavailable = unavailable->object();
  return list;
}

void attach_level_managers(const LevelList& list) {
  // The unlock state first, then the stars drawn for the levels it opened.
  auto* levels = list.managers->add<LevelsManager>();
  levels->unavailableText = list.unavailable;
  auto* stars = list.managers->add<StarsManager>();
  stars->starCondition = {star_slot_icon(), star_icon()};
  for (ui::Image* b : list.buttons) {
    levels->LevelsImgs.push_back(b);
    stars->LevelsImgs.push_back(b);
  }
}

}  // namespace game::menu
