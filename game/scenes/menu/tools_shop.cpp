// The tools shop's buttons and price panels, top to bottom of the button row: the progress
// and price line, then the one button (or message) that says what to do next.
#include "game/scenes/menu/tools_shop.h"

#include <string>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/ui/widgets.h"
#include "game/scenes/kit/widgets.h"
#include "game/shop/InstrumentManager.h"
#include "game/shop/SnapScrollingShopInstuments.h"

namespace game::menu {

using eng::Object;
namespace ui = eng::ui;
namespace w = game::widgets;

namespace {

// PricesTexts shown by the tools tab's fixed labels.
constexpr int kBuy[5] = {-1, 0, 3, -1, 7};
constexpr int kWatch[5] = {-1, 1, 4, -1, 9};
constexpr int kGetIt = 16, kSelect = 11;

// The button row's heights: the buttons and message above its bottom, the progress and
// price lines below its top.
constexpr float kButtonsUp = 120, kLinesDown = -60;
// The hoover's see-through dust cup, the one part with a material of its own.
constexpr size_t kHoover = 2, kDustCup = 5;

// The models' colours: one material per tool (white owned, black not), multiplying the
// art's own colours so an owned tool looks as it does in flight. The hoover's see-through
// dust cup has a material of its own, as it is a part of its own.
void tint_models(InstrumentManager* m, const std::vector<Object*>& models) {
  for (auto& mat : m->toolMats) mat = eng::Material::make({1, 1, 1, 1});
  for (size_t k = 0; k < models.size(); ++k) {
    m->instruments.push_back(models[k]);
    if (!models[k]) continue;
    for (eng::ShapeRenderer* r : models[k]->get_all_in_children<eng::ShapeRenderer>(true)) {
      r->material = m->toolMats[k < 5 ? k : 0];
      for (eng::ShapePart& part : r->parts) {
        if (part.material_use == eng::MaterialUse::Replace)
          part.material_use = eng::MaterialUse::Multiply;
        if (k == kHoover && part.color.a < 1) part.material = m->toolMats[kDustCup];
      }
    }
  }
}

// Tool k's price panel: the blower's get button and what it needs, or the videos then coins
// of the others.
Object* price_panel(OfferRow& row, InstrumentManager* m, int k) {
  Object* panel = row.panel("ToolPrice" + std::to_string(k));
  if (k == InstrumentManager::kBlower) {
    // The get button first; the panel itself says what the blower needs.
    row.buy(panel, "GetTool", kGetIt, w::call(m, &InstrumentManager::BuyTool));
    ui::Text* need = panel->add<ui::Text>();
    need->font_size = w::kFontBody;
    need->color = offer_message_colour();
    need->wrap = true;
    need->shrink_to_fit = true;
  } else {
    row.video_offer(panel, InstrumentManager::kVideosNeeded[InstrumentManager::video_slot(k)],
                    InstrumentManager::kPrices[k], "BuyTool", kBuy[k],
                    w::call(m, &InstrumentManager::BuyTool), "WatchTool", kWatch[k],
                    w::call(m, &InstrumentManager::ShowRewardedVideo));
  }
  panel->set_active(false);
  return panel;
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
  tint_models(m, p.models);

  OfferRow row(p.row, kButtonsUp, kLinesDown, out.labels);
  out.select = row.select("SelectTool", kSelect, w::call(m, &InstrumentManager::InstrumentSelect));
  m->SelectBut = out.select->object();
  out.chosen = row.chosen("ToolChosen");
  m->instrSelectedImg = out.chosen;
  for (int k = 1; k < 5; ++k) {
    Object* panel = price_panel(row, m, k);
    out.prices.push_back(panel);
    m->Prices.push_back(panel);
  }
  return out;
}

}  // namespace game::menu
