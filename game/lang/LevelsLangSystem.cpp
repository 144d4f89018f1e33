/*
 * Holds the levels-mode texts in both languages and serves them by index. Creating the component
 * copies both arrays into the shared static pair, then fills the fixed labels once in the language
 * current at that moment. Other code asks text(), which reads the language on each call and uses
 * the built-in arrays while the pair is still empty.
 */
#include "game/lang/LevelsLangSystem.h"

#include "engine/ui/text.h"
#include "game/lang/MyLangSystem.h"

namespace {
const std::vector<std::string> kRus = {
    "УРОВЕНЬ:",
    "Сделайте так,чтобы шар долетел до девочки! :)",
    "ВЫ МОЖЕТЕ ВЕРНУТЬ ПРЕДЫДУЩУЮ РАССТАНОВКУ ИНСТРУМЕНТОВ!",
    "ЧЕКПОИНТ",
    "СВАЙПНИТЕ,ЧТОБЫ ДОБАВИТЬ ИНСТРУМЕНТ!",
    "ВРАЩЕНИЕ ВЫБРАННОГО ИНСТРУМЕНТА",
    "УДАЛИТЬ ИНСТРУМЕНТ",
    "УСТАНОВИТЬ ИНСТРУМЕНТ",
    "НАЧАТЬ ИГРУ",
    "ВЫ МОЖЕТЕ ВЫБРАТЬ И НАСТРОИТЬ ЛЮБОЙ ИНСТРУМЕНТ,НАЖАВ НА НЕГО.",
    "УДАЛИТЬ",
    "УСТАНОВИТЬ",
    "СТАРТ!",
    "ВЕРНУТЬ ПРЕДЫДУЩЕЕ",
    "ИГРА ПРИОСТАНОВЛЕНА...",
    "УРОВЕНЬ:",
    "ПРОДОЛЖИТЬ",
    "ЗАНОВО",
    "МЕНЮ",
    "УРОВЕНЬ     \n     ПРОВАЛЕН!",
    "ЗАНОВО",
    "МЕНЮ",
    "ПРОДОЛЖИТЬ С ПОСЛЕДНЕГО ЧЕКПОИНТА ",
    "УРОВЕНЬ     \n     ПРОЙДЕН!",
    "СЛЕДУЮЩИЙ УРОВЕНЬ",
    "МЕНЮ",
    "ЗАНОВО",
    "ВСЕ УРОВНИ ПРОЙДЕНЫ!",
};
// Both arrays need the same 28 entries in the same order. "Restart" and "Menu" occur several times
// because each label has its own index. The last entry has to stay at 27, the value of
// kAllLevelsDone.
const std::vector<std::string> kEng = {
    "LEVEL:",
    "Make the ball fly to the girl! :)",
    "You can return the previous arrangement of tools!",
    "CHECKPOINT",
    "Swipe to add the tool!",
    "rotate the selected tool",
    "destroy the tool",
    "set the tool",
    "start game",
    "You can select and edit any tool by clicking on it.",
    "destroy",
    "Set",
    "GO!",
    "RETURN PREVIOUS",
    "GAME PAUSED...",
    "Level:",
    "Continue",
    "Restart",
    "Menu",
    "Level      \n      Failed!",
    "Restart",
    "Menu",
    "Continue from last checkpoint ",
    "Level      \n      Passed!",
    "next level",
    "Menu",
    "Restart",
    "All levels passed!",
};
}  // namespace

LevelsLangSystem::LevelsLangSystem() : RusWords(kRus), EngWords(kEng) {}

void LevelsLangSystem::awake() {
  texts[0] = RusWords;
  texts[1] = EngWords;
  const size_t lang = MyLangSystem::langNum == 0 ? 0 : 1;
  // Label 0 shows entry 3, "CHECKPOINT", and label 21 entry 24, "next level". The bound stops
  // after label 24, which is entry 27.
  for (size_t j = 0; j < LevTexts.size() && j + 3 < texts[lang].size(); ++j)
    if (eng::ui::Text* t = LevTexts[j].get()) t->text = texts[lang][j + 3];
}

// In English text(27) gives "All levels passed!"; 28 or a negative index gives an empty string.
const std::string& LevelsLangSystem::text(int n) {
  const size_t lang = MyLangSystem::langNum == 0 ? 0 : 1;
  const std::vector<std::string>& table =
      texts[lang].empty() ? (lang == 0 ? kRus : kEng) : texts[lang];
  static const std::string empty;
  return n >= 0 && n < static_cast<int>(table.size()) ? table[static_cast<size_t>(n)] : empty;
}
