// The frames the shop, the unlock notices and the timed gift fill: each is made by one
// function, titled and empty, so that filling one touches nothing else.
#include <string>
#include <vector>

#include "engine/anim/animation.h"
#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "engine/ui/widgets.h"
#include "game/lang/LangsInMenu.h"
#include "game/lang/MyLangSystem.h"
#include "game/menu/MenuUI.h"
#include "game/scenes/kit/widgets.h"
#include "game/scenes/menu/gift_ui.h"
#include "game/scenes/menu/locations_shop.h"
#include "game/scenes/menu/menu_scene.h"
#include "game/scenes/menu/shop_panel.h"
#include "game/scenes/menu/tools_shop.h"
#include "game/shop/BallonsManager.h"
#include "game/shop/InstrumentManager.h"

namespace game::menu {

using eng::Color;
using eng::Object;
namespace ui = eng::ui;
using namespace widgets;

namespace {

// Switches the shop's pages: page k shows, the others hide.
class ShopPages : public eng::Behaviour<ShopPages> {
 public:
  std::vector<eng::ObjectRef> pages;
  void Show(int k) {
    for (size_t i = 0; i < pages.size(); ++i)
      if (Object* pg = pages[i].get()) pg->set_active(static_cast<int>(i) == k);
  }
};

// A page of the shop: a full rect inside the page area, with a faint title under the tabs
// that the page's owner may keep or replace.
Object* page(Object* pages, const std::string& name) {
  return ui::make_rect(pages, name, ui::Place::fill())->object();
}

// ---------------------------------------------------------------------------------------
// Layout: places on each frame's card (anchored at its top or bottom middle), or on the
// menu's safe area for the gift button.

struct ShopFrameLayout {
  static constexpr Vec2 kCard{1000, 1600}, kCardOffset{0, -30};
  /// The pages' area along the card's bottom, under the tabs (the pages' 940 × 1240).
  static constexpr ui::Place kPages = at({0.5f, 0}, {0, 30}, {940, 1240}, {0.5f, 0});
  static constexpr ui::Place kTabs = at({0.5f, 1}, {0, -230}, {900, 110});
};

struct NoticeFrameLayout {
  static constexpr Vec2 kCard{860, 760}, kCardOffset{0, 60};
  static constexpr ui::Place kBadge = at({0.5f, 1}, {0, 10}, {200, 200});
  static constexpr float kBadgeInset = 34;
  static constexpr ui::Place kText = at({0.5f, 1}, {0, -150}, {760, 330}, {0.5f, 1});
  static constexpr ui::Place kButtons = at({0.5f, 0}, {0, 40}, {760, 160}, {0.5f, 0});
};

/// The gift button at the safe area's top-right, under the settings button, with its
/// countdown on a dark pill at its left, clear of the title below it.
struct GiftButtonLayout {
  static constexpr ui::Place kButton = at({1, 1}, {-80, -245}, {150, 150});
  static constexpr ui::Place kTimeBack = at({0, 0.5f}, {-150, 0}, {250, 76});
  static constexpr float kTimeBackCorner = 38;
  static constexpr ui::Place kTime = at({0, 0.5f}, {-150, 0}, {230, 70});
};

}  // namespace

Object* build_shop_panel(const Parts& p) {
  const Panel panel = widgets::panel(p.canvas->object(), "ShopPanel",
                                     {ShopFrameLayout::kCard, ShopFrameLayout::kCardOffset, kDim});
  Object* card = panel.card->object();
  auto* show = card->add<eng::Animation>();
  pop(show, "show", 0.7f, 1.03f, 0.2f, 0.32f).alpha({{0, 0}, {0.12f, 1}});
  show->play_automatically = true;
  ui::Text* title = title_ribbon(card, LangsInMenu::Word(2), Color::rgba8(150, 90, 240),
                                 Color::rgba8(200, 140, 255));
  p.lang->MoreButtonsTexts.push_back({2, title});
  close_button(card, "ShopClose", call(p.menu, &MenuUI::OpenPanel));
  add_shop_header(card);

  Object* pages = ui::make_rect(card, "ShopPages", ShopFrameLayout::kPages)->object();
  auto* switcher = pages->add<ShopPages>();
  switcher->pages = {build_balloons_page(p, pages), build_tools_page(p, pages),
                     build_locations_panel(p, pages)};
  switcher->Show(0);
  // The tools shop switches the pages (its Panels: tools first, then balloons, locations)
  // and clicks for them.
  auto* tools = panel.root->get<InstrumentManager>();
  if (tools)
    for (int k : {1, 0, 2}) tools->Panels.push_back(switcher->pages[static_cast<size_t>(k)]);

  TabStrip* tabs = tab_strip(
      card, "ShopTabs", ShopFrameLayout::kTabs, {"BalloonsTab", "ToolsTab", "LocationsTab"},
      {LangsInMenu::Word(5), LangsInMenu::Word(4), LangsInMenu::Word(6)},
      [ref = eng::Ref<ShopPages>(switcher), shop = eng::Ref<InstrumentManager>(tools)](int k) {
        static constexpr int kPanel[3] = {1, 0, 2};  // the strip's order to Panels'
        if (InstrumentManager* m = shop.get())
          m->panelChoose(kPanel[k]);
        else if (ShopPages* s = ref.get())
          s->Show(k);
      },
      Color::rgba8(150, 90, 240));
  if (!tools) tabs->sound = p.canvas->object()->get<eng::AudioSource>();
  MyLangSystem::put(p.lang->MenuButtonsTexts, 5, tabs->labels[0].get());
  MyLangSystem::put(p.lang->MenuButtonsTexts, 4, tabs->labels[1].get());
  MyLangSystem::put(p.lang->MenuButtonsTexts, 6, tabs->labels[2].get());
  return panel.root;
}

Object* build_balloons_page(const Parts&, Object* pages) {
  Object* pg = page(pages, "BalloonsPage");
  // The shop points at its own get-coins button (the card's header) when coins are short.
  fill_balloons_page(pg, pages->parent()->find_child("ShopGetCoinsBut"));
  return pg;
}

Object* build_tools_page(const Parts& p, Object* pages) {
  Object* pg = page(pages, "ToolsPage");
  ShopPanel parts;
  fill_tools_page(pg, parts);
  // The tools shop lives on the shop panel itself (it also switches the pages and its sound
  // source serves the locations page); the pages are handed over once all three exist.
  Object* card = pages->parent();
  const ToolsShop tools = build_tools_shop({card->parent(),
                                            {},
                                            parts.tools_list,
                                            parts.tool_models,
                                            parts.tool_name,
                                            parts.tool_buttons,
                                            card->find_child("ShopGetCoinsBut")});
  for (auto [i, t] : tools.labels) p.lang->MorePricesTexts.push_back({i, t});
  return pg;
}

Object* build_locations_panel(const Parts& p, Object* pages) {
  Object* loc = page(pages, "LocPan");
  p.menu->LocPan = loc;
  ShopPanel parts;
  fill_locations_page(loc, parts);
  Object* card = pages->parent();
  const LocationsShop locations = build_locations_shop(
      {loc, card->parent()->get<InstrumentManager>(), parts.locations_list, parts.location_items,
       parts.location_buttons, card->find_child("ShopGetCoinsBut")});
  for (auto [i, t] : locations.labels) p.lang->MorePricesTexts.push_back({i, t});
  return loc;
}

Object* build_unlock_notice(const Parts& p) {
  using L = NoticeFrameLayout;
  const Panel panel = widgets::panel(p.canvas->object(), "UnlockPanel", {L::kCard, L::kCardOffset});
  Object* card = panel.card->object();
  auto* show = card->add<eng::Animation>();
  pop(show, "show", 0.5f, 1.08f, 0.22f, 0.36f).alpha({{0, 0}, {0.12f, 1}});
  show->play_automatically = true;
  badge(card, "NoticeBadge", L::kBadge, kGold, star_icon(), L::kBadgeInset);
  ui::Text* text = card_text(card, "informText", "", L::kText, kFontBody, kInk);
  text->wrap = true;
  Object* buttons = ui::make_rect(card, "NoticeButtons", L::kButtons)->object();
  p.menu->unlockPan = panel.root;
  // The balloon shop and the shop's tab and button, built before this panel.
  Object* shop = p.menu->shopPanel.get();
  Object* canvas = p.canvas->object();
  fill_unlock_notice(panel.root, card, text, buttons,
                     shop ? shop->get_in_children<BallonsManager>(true) : nullptr,
                     shop ? shop->find_child("Card/ShopTabs/BalloonsTab") : nullptr,
                     canvas->find_child("ModesArea/Shop"));
  return panel.root;
}

Object* build_gift_button(const Parts& p) {
  using L = GiftButtonLayout;
  ui::Button* gift =
      round_button(p.safe, "GiftButton", L::kButton, Color::rgba8(255, 120, 160), gift_icon(), {});
  Object* o = gift->object();
  ui::Image* back = deco(o, "GiftTimeBack", L::kTimeBack, Color{0.06f, 0.08f, 0.22f, 0.45f});
  back->corner_radius = L::kTimeBackCorner;
  label(o, "GiftTime", "", L::kTime, kFontSmall);
  pulse(o, "GiftPulse", 0.08f, 0.9f);
  const GiftUI g = build_gift({o, p.canvas, p.camera});
  for (auto [i, t] : g.words) MyLangSystem::put(p.lang->MenuButtonsTexts, i, t);
  return o;
}

}  // namespace game::menu
