// The language switch: 0 Russian, 1 English. Chosen from the device's language on the first
// launch, switched by the menu's two language buttons, saved under "langNum".
#pragma once

#include <array>
#include <utility>
#include <vector>

#include "engine/core/object.h"

namespace eng::ui {
class Image;
class Text;
}  // namespace eng::ui

class MyLangSystem : public eng::Behaviour<MyLangSystem> {
 public:
  // The font every menu text receives is the engine's one bold face (Latin and Cyrillic),
  // so there is no font field to set.

  /// Text language, 0 Russian, 1 English. Reloaded when the language component starts.
  static inline int langNum = 0;
  /// [0] the Russian button, [1] the English button (their images take the colours).
  std::array<eng::Ref<eng::ui::Image>, 2> LangButtons;
  /// The menu's labels: entry i shows menu word i (an empty entry is a label not made yet).
  std::vector<eng::Ref<eng::ui::Text>> MenuButtonsTexts;
  /// The shop's fixed labels: entry i shows shop text i.
  std::vector<eng::Ref<eng::ui::Text>> MenuPricesTexts;
  /// Further labels showing a menu word (a panel's title repeating its button's word).
  std::vector<std::pair<int, eng::Ref<eng::ui::Text>>> MoreButtonsTexts;
  /// Further labels showing a shop text (several tabs' labels share an entry).
  std::vector<std::pair<int, eng::Ref<eng::ui::Text>>> MorePricesTexts;
  /// Labels showing one of our own texts (LangsInMenu::OwnTexts, OwnText indices).
  std::vector<std::pair<int, eng::Ref<eng::ui::Text>>> OwnTextLabels;

  /// The language choice, before the menu's texts are applied.
  void awake() override;
  /// Colours the two language buttons.
  void start() override;

  void SwitchToRus();
  void SwitchToEng();
  /// Applies the current language to every label above.
  void LoadLang();

  /// langNum from "langNum", or, when the key is absent, from the device's language
  /// (Russian for Russian, Ukrainian and Belarusian) and saved at once. Any scene that
  /// shows text before the menu (the consent question) calls it too.
  static void ChooseLang();

  /// Makes sure entry i of `list` can be set (helpers that register a label by index).
  static void put(std::vector<eng::Ref<eng::ui::Text>>& list, int i, eng::ui::Text* t);

 private:
  void ColourButtons();
};
