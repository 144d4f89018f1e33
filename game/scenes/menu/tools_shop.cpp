// The tools shop's buttons and price panels, top to bottom of the button row: the progress
// and price line, then the one button (or message) that says what to do next.
#include "game/scenes/menu/tools_shop.h"

#include <string>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/ui/widgets.h"
#include "game/lang/LangsInMenu.h"
#include "game/scenes/kit/widgets.h"
#include "game/scenes/menu/shop_marks.h"
#include "game/shop/InstrumentManager.h"
#include "game/shop/SnapScrollingShopInstuments.h"

namespace game::menu {

using eng::Color;
using eng::Object;
namespace ui = eng::ui;
namespace w = game::widgets;

namespace {

// PricesTexts shown by the tools tab's fixed labels.
constexpr int kBuy[5] = {-1, 0, 3, -1, 7};
constexpr int kWatch[5] = {-1, 1, 4, -1, 9};
constexpr int kGetIt = 16, kSelect = 11;

const Color kMessage = Color::rgba8(230, 90, 60);

std::string prices(int n) { return LangsInMenu::Price(n); }

ui::Text* labelled(std::vector<std::pair<int, ui::Text*>>& out, ui::Text* t, int entry) {
  t->text = prices(entry);
  t->shrink_to_fit = true;  // a longer translation stays on its button
  out.push_back({entry, t});
  return t;
}

// "[icon] text" centred at `x` on the line: the icon a child of the text, so the line keeps
// the text as the object the manager writes.
ui::Text* icon_line(Object* parent, const char* name, const std::string& text, float x, float y,
                    ui::SpriteRef icon) {
  ui::Text* t = w::label(parent, name, text, w::at({0.5f, 1}, {x + 40, y}, {220, 100}),
                         w::kFontTitle, w::kInk);
  t->shadow_color = {0, 0, 0, 0};
  t->halign = eng::HAlign::Left;
  t->shrink_to_fit = true;
  w::deco(t->object(), "Icon", w::at({0, 0.5f}, {-50, 0}, {84, 84}), {1, 1, 1, 1})->sprite =
      std::move(icon);
  return t;
}

ui::Text* message(Object* parent) {
  ui::Text* m = w::label(parent, "Message", "", w::at({0.5f, 0}, {0, 120}, {880, 160}),
                         w::kFontBody, kMessage);
  m->shadow_color = {0, 0, 0, 0};
  m->wrap = true;
  m->shrink_to_fit = true;
  m->object()->set_active(false);
  return m;
}

}  // namespace

ToolsShop build_tools_shop(const ToolsShopParts& p) {
  ToolsShop out;
  auto* m = p.shop->add<InstrumentManager>();
  out.manager = m;
  if (!p.shop->get<eng::AudioSource>()) p.shop->add<eng::AudioSource>();
  m->clickAudios = {eng::clips().get("click"), eng::clips().get("click_select"),
                    eng::clips().get("unlock")};
  m->SnapScrollingShopInstuments = p.list;
  for (Object* t : p.tabs) m->Panels.push_back(t);
  m->InstrNameText = p.name;
  if (p.name) {  // dark on the tab's pale card
    p.name->color = w::kInk;
    p.name->shadow_color = {0, 0, 0, 0};
    p.name->shrink_to_fit = true;
  }
  m->GetCoinsBut = p.get_coins;

  // The models' colours: one material per tool (white owned, black not), multiplying the
  // art's own colours so an owned tool looks as it does in flight. The hoover's see-through
  // dust cup has a material of its own, as it is a part of its own.
  for (auto& mat : m->toolMats) mat = eng::Material::make({1, 1, 1, 1});
  for (size_t k = 0; k < p.models.size(); ++k) {
    m->instruments.push_back(p.models[k]);
    if (!p.models[k]) continue;
    for (eng::ShapeRenderer* r : p.models[k]->get_all_in_children<eng::ShapeRenderer>(true)) {
      r->material = m->toolMats[k < 5 ? k : 0];
      for (eng::ShapePart& part : r->parts) {
        if (part.material_use == eng::MaterialUse::Replace)
          part.material_use = eng::MaterialUse::Multiply;
        if (k == 2 && part.color.a < 1) part.material = m->toolMats[5];
      }
    }
  }

  Object* row = p.row;
  // The choose button and the marker share the row's middle.
  out.select = w::gradient_button(row, "SelectTool", "", w::at({0.5f, 0}, {0, 120}, {520, 140}),
                                  w::kGreen, w::call(m, &InstrumentManager::InstrumentSelect));
  labelled(out.labels, w::label_of(out.select), kSelect);
  m->SelectBut = out.select->object();
  out.chosen =
      w::deco(row, "ToolChosen", w::at({0.5f, 0}, {0, 110}, {170, 170}), {1, 1, 1, 1})->object();
  out.chosen->get<ui::Image>()->sprite = w::chosen_icon();
  m->instrSelectedImg = out.chosen;

  for (int k = 1; k < 5; ++k) {
    Object* panel =
        ui::make_rect(row, "ToolPrice" + std::to_string(k), ui::Place::fill())->object();
    out.prices.push_back(panel);
    m->Prices.push_back(panel);
    if (k == InstrumentManager::kBlower) {
      // The get button first; the panel itself says what the blower needs.
      ui::Button* get =
          w::gradient_button(panel, "GetTool", "", w::at({0.5f, 0}, {0, 120}, {520, 140}),
                             w::kGreen, w::call(m, &InstrumentManager::BuyTool));
      labelled(out.labels, w::label_of(get), kGetIt);
      ui::Text* need = panel->add<ui::Text>();
      need->font_size = w::kFontBody;
      need->color = kMessage;
      need->wrap = true;
      need->shrink_to_fit = true;
      panel->set_active(false);
      continue;
    }
    const int slot = InstrumentManager::video_slot(k);
    // First child: the videos watched; then the price; last three: buy, watch, message.
    icon_line(panel, "Progress", "0/" + std::to_string(InstrumentManager::kVideosNeeded[slot]),
              -200, -60, w::video_icon());
    icon_line(panel, "Price", std::to_string(InstrumentManager::kPrices[k]), 150, -60,
              w::coin_icon());
    ui::Button* buy =
        w::gradient_button(panel, "BuyTool", "", w::at({0.5f, 0}, {0, 120}, {520, 140}), w::kGreen,
                           w::call(m, &InstrumentManager::BuyTool));
    labelled(out.labels, w::label_of(buy), kBuy[k]);
    ui::Button* watch =
        w::watch_button(panel, "WatchTool", 120, w::call(m, &InstrumentManager::ShowRewardedVideo));
    labelled(out.labels, w::label_of(watch), kWatch[k]);
    message(panel);
    panel->set_active(false);
  }
  return out;
}

}  // namespace game::menu
