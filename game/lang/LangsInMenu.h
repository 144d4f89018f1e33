// The menu's four text tables (menu words, shop texts, mission texts, unlock texts) and the
// game's own menu texts, each a pair of arrays indexed by the language: entry 0 Russian,
// entry 1 English. Rebuilt each time the menu is created; readable before that through the
// accessors, which fall back on the built-in arrays.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "engine/core/object.h"

/// One table: [0] Russian, [1] English, arrays of equal length.
using LangTable = std::array<std::vector<std::string>, 2>;

class LangsInMenu : public eng::Behaviour<LangsInMenu> {
 public:
  /// Menu words, 16 entries; 14 is the control-scheme hint, 15 the sensitivity label.
  static inline LangTable ButtonsTextsInMenu;
  /// The shop's fixed labels and messages, 33 entries.
  static inline LangTable PricesTexts;
  /// The balloon collection's unlock conditions, 23 entries.
  static inline LangTable MissionsTexts;
  /// The new-unlock notices, 13 entries.
  static inline LangTable UnlockedTexts;
  /// Texts of our own screens that the four tables lack (the consent question, the reset
  /// confirmation, the language names); indices are the OwnText values.
  static inline LangTable OwnTexts;

  LangsInMenu();
  /// Creates the tables afresh, then applies the language to the menu's labels (the
  /// MyLangSystem on the same object, whose language choice has run first).
  void awake() override;

  /// Entry n of a table in the current language; empty when out of range.
  static const std::string& Word(int n);
  static const std::string& Price(int n);
  static const std::string& Mission(int n);
  static const std::string& Unlocked(int n);
  static const std::string& Own(int n);
  /// Entry n of `table` in language `lang` (0 or 1; anything else reads as English).
  static const std::string& Get(const LangTable& table, int lang, int n);

 private:
  std::vector<std::string> RussianWords, EnglishWords;
  std::vector<std::string> RussianPrices, EnglishPrices;
  std::vector<std::string> RussianMissions, EnglishMissions;
  std::vector<std::string> RussianUnlocked, EnglishUnlocked;
  std::vector<std::string> RussianOwn, EnglishOwn;
};

/// Indices of LangsInMenu::OwnTexts.
enum OwnText {
  kConsentTitle,
  kConsentText,
  kConsentAnswer,
  kResetButton,
  kResetQuestion,
  kResetWarning,
  kResetErase,
  kResetCancel,
  kRussianName,
  kEnglishName,
  kLevelsUnavailable,
  kOwnTextCount
};
