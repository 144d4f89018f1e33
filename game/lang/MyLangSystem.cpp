/*
 * Keeps the chosen language in one static number, saved under a key, and writes the matching texts
 * into the registered labels. Waking picks the number and starting colours the buttons, but
 * neither fills a label; that is left to LoadLang. A switch sets the number first, because
 * LoadLang's lookups depend on it.
 */
#include "game/lang/MyLangSystem.h"

#include "engine/platform/device.h"
#include "engine/store/store.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/lang/LangsInMenu.h"
#include "game/state/saved_keys.h"

namespace {
const eng::Color kButtonIdle = eng::Color::rgba8(94, 65, 37, 255);
const eng::Color kButtonChosen = eng::Color::rgba8(238, 171, 109, 255);
}  // namespace

void MyLangSystem::ChooseLang() {
  if (!keys::has(keys::langNum)) {
    // The device is asked only while no choice is saved; saving at once makes the first answer
    // stick.
    langNum = keys::langNum_for_device(eng::device_language());
    keys::save(keys::langNum, langNum);
  } else {
    langNum = keys::load(keys::langNum);
  }
}

void MyLangSystem::awake() { ChooseLang(); }

void MyLangSystem::start() { ColourButtons(); }

void MyLangSystem::ColourButtons() {
  // Both buttons go idle first, so the previously chosen one does not stay lit after a switch.
  for (auto& b : LangButtons)
    if (eng::ui::Image* img = b.get()) img->color = kButtonIdle;
  if (langNum == 0 || langNum == 1)
    if (eng::ui::Image* img = LangButtons[static_cast<size_t>(langNum)].get())
      img->color = kButtonChosen;
}

void MyLangSystem::SwitchToRus() {
  langNum = 0;
  keys::save(keys::langNum, langNum);
  ColourButtons();
  LoadLang();
}

void MyLangSystem::SwitchToEng() {
  langNum = 1;
  keys::save(keys::langNum, langNum);
  ColourButtons();
  LoadLang();
}

void MyLangSystem::LoadLang() {
  for (size_t i = 0; i < MenuButtonsTexts.size(); ++i)
    if (eng::ui::Text* t = MenuButtonsTexts[i].get())
      t->text = LangsInMenu::Word(static_cast<int>(i));
  for (size_t i = 0; i < MenuPricesTexts.size(); ++i)
    if (eng::ui::Text* t = MenuPricesTexts[i].get())
      t->text = LangsInMenu::Price(static_cast<int>(i));
  for (auto& [i, ref] : MoreButtonsTexts)
    if (eng::ui::Text* t = ref.get()) t->text = LangsInMenu::Word(i);
  for (auto& [i, ref] : MorePricesTexts)
    if (eng::ui::Text* t = ref.get()) t->text = LangsInMenu::Price(i);
  for (auto& [i, ref] : OwnTextLabels)
    if (eng::ui::Text* t = ref.get()) t->text = LangsInMenu::Own(i);
}

void MyLangSystem::put(std::vector<eng::Ref<eng::ui::Text>>& list, int i, eng::ui::Text* t) {
  if (i < 0) return;
  // Putting index 5 into an empty list grows it to 6; entries 0 to 4 stay empty and LoadLang skips
  // them.
  if (static_cast<size_t>(i) >= list.size()) list.resize(static_cast<size_t>(i) + 1);
  list[static_cast<size_t>(i)] = t;
}
