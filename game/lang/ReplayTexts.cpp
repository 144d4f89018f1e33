/*
 * Looks replay texts up in a constant table, by language first and then by Id; the one-argument
 * form takes the language from MyLangSystem.
 */
#include "game/lang/ReplayTexts.h"

#include <array>

#include "game/lang/MyLangSystem.h"

namespace replay_texts {

namespace {

// Each row must follow the order of Id, since the enum value is the column.
const std::array<std::array<std::string, Count>, 2> kTexts = {{
    {"ПОВТОР", "Лучший полёт", "Смотреть повтор", "Повтор окончен", "Ещё раз",
     "Этот повтор прошёл иначе, чем был сыгран", "Поделиться", "Ссылка скопирована",
     "Ссылка на повтор повреждена", "Этот повтор записан в другой версии игры"},
    {"REPLAY", "Best run", "Watch replay", "Replay over", "Again",
     "This replay went otherwise than it was flown", "Share", "Link copied",
     "This replay link is damaged", "This replay was recorded in another version of the game"},
}};

}  // namespace

const std::string& text(Id id, int lang) {
  // Language 0 reads the first row, any other value the second; id must be below Count.
  return kTexts[lang == 0 ? 0 : 1][static_cast<size_t>(id)];
}

const std::string& text(Id id) { return text(id, MyLangSystem::langNum); }

}  // namespace replay_texts
