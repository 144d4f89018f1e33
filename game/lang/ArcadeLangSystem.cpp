/*
 * Holds the arcade texts in both languages and serves them by index. Creating the component copies
 * the tables into a shared static pair and writes the fixed labels once; text() reads the same
 * pair, or the built-in arrays while the pair is empty.
 */
#include "game/lang/ArcadeLangSystem.h"

#include "engine/ui/text.h"
#include "game/lang/MyLangSystem.h"

namespace {
const std::vector<std::string> kRus = {
    "Вау!Вы так быстры!",
    "Вы получили бонус!!!",
    "Вы получили броню!!!",
    "у вас осталось kickbonus'ов: ",
    "не трогайте экран,чтобы заработать!",
    "",
    "опасно!",
    "броня",
    "игра приостановлена...",
    "Счет:",
    "Продолжить",
    "Заново",
    "Меню",
    "Вы заработали:",
    "Удвоить Х2",
    "Продолжить",
};
// Must match kRus entry for entry, including the empty entry 5, since callers know only the index.
const std::vector<std::string> kEng = {
    "WOW! You're so fast!",
    "You got a bonus!!!",
    "You got an armor!!!",
    "you have kickbonuses: ",
    "don't touch for earn!",
    "",
    "danger!",
    "Armor",
    "GAME PAUSED...",
    "Score:",
    "Continue",
    "Restart",
    "Menu",
    "you earned:",
    "Collect X2",
    "Continue",
};
}  // namespace

ArcadeLangSystem::ArcadeLangSystem() : RusWords(kRus), EngWords(kEng) {}

void ArcadeLangSystem::awake() {
  ArcadeTexts[0] = RusWords;
  ArcadeTexts[1] = EngWords;
  const int lang = MyLangSystem::langNum == 0 ? 0 : 1;
  // Ten labels at most: j = 0 shows entry 6, "danger!", and j = 9 shows entry 15. Further labels
  // keep their text.
  for (size_t j = 0; j < texts.size() && j + 6 < ArcadeTexts[0].size(); ++j)
    if (eng::ui::Text* t = texts[j].get()) t->text = ArcadeTexts[static_cast<size_t>(lang)][j + 6];
}

// An index outside 0 to 15 gives an empty string.
const std::string& ArcadeLangSystem::text(int n) {
  const int lang = MyLangSystem::langNum == 0 ? 0 : 1;
  const std::vector<std::string>& table = ArcadeTexts[static_cast<size_t>(lang)].empty()
                                              ? (lang == 0 ? kRus : kEng)
                                              : ArcadeTexts[static_cast<size_t>(lang)];
  static const std::string empty;
  return n >= 0 && n < static_cast<int>(table.size()) ? table[static_cast<size_t>(n)] : empty;
}
