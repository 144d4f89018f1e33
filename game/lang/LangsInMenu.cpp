// The texts are stored exactly as written for the game: "\n" breaks a line, and doubled and
// trailing spaces are part of the text.
#include "game/lang/LangsInMenu.h"

#include "game/lang/MyLangSystem.h"

namespace {

// ---------------------------------------------------------------------------------------
// Menu words

const std::vector<std::string> kRussianWords = {
    "Аркада",
    "Уровни",
    "Магазин",
    "Выход",
    "Инструменты",
    "Шарики",
    "Локации",
    "Получить монеты",
    "Язык",
    "Звук",
    "Управление",
    "Вы получили 10",
    "Забрать",
    "УдвоитьХ2",
    "Вы можете выбрать управление инструментом в аркадном режиме в настройках!",
    "чувствительность",
};
// Entry n here must say the same as entry n of the Russian list, since a text is asked for by
// number alone: Word(7) is "Get Coins" or its Russian twin. Both lists hold 16 texts, and a new
// one has to go into both at the same place.
const std::vector<std::string> kEnglishWords = {
    "Arcade",
    "Levels",
    "Shop",
    "Exit",
    "Tools",
    "Balloons",
    "Locations",
    "Get Coins",
    "Language",
    "Sound",
    "Control",
    "You Get 10",
    "Collect",
    "CollectX2",
    "You can select the control of the tool in arcade mode in the settings!",
    "sensitivity",
};

// ---------------------------------------------------------------------------------------
// Shop texts

const std::vector<std::string> kRussianPrices = {
    "КУПИТЬ",
    "СМОТРЕТЬ",
    "ВИДЕО ЗАГРУЖАЕТСЯ...",
    "КУПИТЬ",
    "СМОТРЕТЬ",
    "ВИДЕО ЗАГРУЖАЕТСЯ...",
    "ВЫ ДОЛЖНЫ РАЗБЛОКИРОВАТЬ 5-Й УРОВЕНЬ !",
    "КУПИТЬ",
    "КУПИТЬ",
    "СМОТРЕТЬ",
    "ВИДЕО ЗАГРУЖАЕТСЯ...",
    "ВЫБРАТЬ",
    "СЧЁТ",
    "МИССИИ",
    "МОНЕТЫ",
    "ВИДЕО НАГРАДА",
    "ПОЛУЧИТЬ!",
    "ПОЛУЧИТЬ!",
    "СЕКРЕТНЫЕ",
    "СМОТРЕТЬ",
    "ВИДЕО ЗАГРУЖАЕТСЯ...",
    "КУПИТЬ",
    "ВАМ НУЖНО БОЛЬШЕ МОНЕТ!",
    "КУПИТЬ",
    "ВАМ НУЖНО БОЛЬШЕ МОНЕТ!",
    "КУПИТЬ",
    "ВАМ НУЖНО БОЛЬШЕ МОНЕТ!",
    "КУПИТЬ",
    "СМОТРЕТЬ",
    "ВИДЕО ЗАГРУЖАЕТСЯ...",
    "КУПИТЬ",
    "ПРОВЕРЬТЕ СОЕДИНЕНИЕ С ИНТЕРНЕТОМ...",
    "ВЫБРАТЬ",
};
// Repeated texts are separate entries on purpose of numbering: "BUY" is found at 0, 3, 7 and
// further on, and each place has its own number. Merging them would shift all that follows, so
// that Price(11) would no longer be "SELECT". Both languages hold 33 entries.
const std::vector<std::string> kEnglishPrices = {
    "BUY",
    "WATCH",
    "VIDEO IS LOADING...",
    "BUY",
    "WATCH",
    "VIDEO IS LOADING...",
    "You should unlock the 5th level !",
    "BUY",
    "BUY",
    "WATCH",
    "VIDEO IS LOADING...",
    "SELECT",
    "SCORE",
    "MISSION",
    "COINS",
    "VIDEO REWARD",
    "GET IT!",
    "GET IT!",
    "SECRET",
    "WATCH",
    "VIDEO IS LOADING...",
    "BUY",
    "YOU NEED MORE COINS!",
    "BUY",
    "YOU NEED MORE COINS!",
    "BUY",
    "YOU NEED MORE COINS!",
    "BUY",
    "WATCH",
    "VIDEO IS LOADING...",
    "BUY",
    "check your internet connection ...",
    "SELECT",
};

// ---------------------------------------------------------------------------------------
// Mission texts (the first thirteen are followed on screen by a count)

const std::vector<std::string> kRussianMissions = {
    "Вы должны долететь до 45-й шаровой молнии.  \n Ваш максимум:",
    "Вы должны долететь до 55-й шаровой молнии.  \n Ваш максимум:",
    "Вы должны долететь до 75-й шаровой молнии.  \n Ваш максимум:",
    "Вы должны долететь до 30-й шаровой молнии.  \n Ваш максимум:",
    "Вы должны долететь до 110-й шаровой молнии.  \n Ваш максимум:",
    "Вам нужно 30 минут игры в аркадном режиме! Каждую минуту вы будете получать +1. \n Сейчас:",
    "Вам нужно лопнуть шар об иголки 12 раз в аркадном режиме! \n Сейчас:",
    "Вам нужно лопнуть шар о шаровую молнию 50 раз в аркадном режиме! \n Сейчас:",
    "Вам нужно лопнуть шар о птицу 15 раз в аркадном режиме! \n Сейчас:",
    "Разбейте в общем количестве 50 птиц любым инструментом в аркадном режиме! \n Сейчас:",
    "Разбейте 20 птиц любым инструментом за одну игру в аркадном режиме! \n Ваш максимум:",
    "Вы должны получить 'Вы так быстры!' 30 раз в общем количестве в аркадном режиме! \n Сейчас:",
    "Вы должны получить 'Вы так быстры!' 10 раз за одну игру в аркадном режиме! \n Ваш максимум:",
    "Вам нужно больше монет!",
    "Вам нужно больше монет!",
    "Вам нужно больше монет!",
    "Вам нужно больше монет!",
    "Вам нужно посмотреть видео 5 раз и затем вы получите этот шарик!",
    "Вам нужно посмотреть видео 7 раз и затем вы получите этот шарик!",
    "Вам нужно 60 монет и посмотреть видео 8 раз!",
    "Вам нужно 90 монет и посмотреть видео 5 раз!",
    "Вам нужно посмотреть видео 5 раз!",
    "Вам нужно посмотреть видео 8 раз!",
};
// Entries 0 to 12 end in a label such as "Now:" because a count follows them on screen; 13 to 22
// are complete sentences. The targets, such as 45 fireballs or 30 minutes, are plain words that
// nothing here computes or checks, so a changed target has to be written into both languages by
// hand. Both lists hold 23 entries, and the four equal coin texts at 13 to 16 each keep their own
// number.
const std::vector<std::string> kEnglishMissions = {
    "You must fly to 45th fireball.  \n Now the best:",
    "You must fly to 55th fireball.  \n Now the best:",
    "You must fly to 75th fireball.  \n Now the best:",
    "You must fly to 30th fireball.  \n Now the best:",
    "You must fly to 110th fireball.  \n Now the best:",
    "You need 30 minutes in endless mode! Every minute you will have +1. \n Now:",
    "Burst the ballon about needles 12 times in endless mode! \n Now:",
    "Burst the ballon about fireball 50 times in endless mode! \n Now:",
    "Burst the ballon about birds 15 times in endless mode! \n Now:",
    "Smash 50 birds in total with any tool in endless mode! \n Now:",
    "Smash 20 birds with any tool in endless mode in one game! \n Now the best:",
    "You must get 'You're so fast' 30 times in total in endless mode! \n Now:",
    "You must get 'You're so fast' 10 times in one game in endless mode! \n Now the best:",
    "You need more coins!",
    "You need more coins!",
    "You need more coins!",
    "You need more coins!",
    "You should watch the video 5 times and then you get this balloon!",
    "You should watch the video 7 times and then you get this balloon!",
    "You should watch the video 8 times and 60 coins!",
    "You should watch the video 5 times and 90 coins!",
    "You should watch the video 5 times !",
    "You should watch the video 8 times !",
};

// ---------------------------------------------------------------------------------------
// Unlock texts

const std::vector<std::string> kRussianUnlocked = {
    "Вы разблокировали новый шар за 45 очков!",
    "Вы разблокировали новый шар за 55 очков!!",
    "Вы разблокировали новый шар за 75 очков!",
    "Вы разблокировали новый шар за 30 очков!!",
    "Вы разблокировали новый шар за 110 очков!!",
    "Вы разблокировали шарик-СЕРДЕЧКО!",
    "Вы разблокировали шарик-МЫШЬ!",
    "Вы разблокировали шарик-ЗУБ!",
    "Вы разблокировали шарик-ПЧЕЛУ!",
    "Вы разблокировали шарик-КУРИЦУ!",
    "Вы разблокировали шарик-БЫЧКА!",
    "Вы разблокировали шарик-ЛАМПОЧКУ!",
    "Вы разблокировали шарик-ДОЛЛАР!",
};
// The first five follow the order of missions 0 to 4, with 45, 55, 75, 30 and 110 points, which is
// why 30 stands after 75. Sorting them by score would give wrong texts for these numbers. Both
// languages hold 13 entries.
const std::vector<std::string> kEnglishUnlocked = {
    "You unlocked a new balloon for 45 points!",
    "You unlocked a new balloon for 55 points!",
    "You unlocked a new balloon for 75 points!",
    "You unlocked a new balloon for 30 points!",
    "You unlocked a new balloon for 110 points!",
    "You unlocked the balloon-HEART!",
    "You unlocked the balloon-MOUSE!",
    "You unlocked the balloon-TOOTH!",
    "You unlocked the balloon-BEE!",
    "You unlocked the balloon-CHICKEN!",
    "You unlocked the balloon-BULL!",
    "You unlocked the balloon-LIGHTBULB!",
    "You unlocked the balloon-DOLLAR!",
};

// ---------------------------------------------------------------------------------------
// Our own texts, in OwnText order. The consent question says plainly what is kept and
// where the videos come from; the language names are each in their own language, so a
// player finds theirs whatever is showing.

const std::vector<std::string> kRussianOwn = {
    "Привет!",
    "Монеты, прогресс и настройки хранятся только на этом устройстве. Видео за награду "
    "показывает встроенный сервис самой игры, ничего не передаётся по сети. Играем?",
    "Да, играем!",
    "Сбросить прогресс",
    "Стереть весь прогресс?",
    "Монеты, шарики, уровни, рекорды и настройки пропадут навсегда.",
    "Стереть",
    "Отмена",
    "Русский",
    "English",
    "Уровни недоступны: не удалось прочитать список уровней.",
};
// The second entry is one text written as two literals that the compiler joins; a comma between
// them would make two entries and move the later ones up by one. Both languages hold 11 entries,
// and the language names at 8 and 9 are identical in the two lists.
const std::vector<std::string> kEnglishOwn = {
    "Hello!",
    "Your coins, progress and settings are kept only on this device. Reward videos come from "
    "the game's own built-in service; nothing is sent over the network. Shall we play?",
    "Yes, let's play!",
    "Reset progress",
    "Erase all progress?",
    "Coins, balloons, levels, records and settings will be lost for good.",
    "Erase",
    "Cancel",
    "Русский",
    "English",
    "Levels are unavailable: the level list could not be read.",
};

// The order of the rows is fixed by the accessors at the end, which pick theirs by index: 0 words,
// 1 prices, 2 missions, 3 unlocks, 4 our own. In each row Russian comes first, as Get expects. The
// table has to stay below the lists, because objects at this level are set up in the order they
// are written.
const LangTable kBuiltIn[5] = {{kRussianWords, kEnglishWords},
                               {kRussianPrices, kEnglishPrices},
                               {kRussianMissions, kEnglishMissions},
                               {kRussianUnlocked, kEnglishUnlocked},
                               {kRussianOwn, kEnglishOwn}};

// The table as the menu made it, or the built-in one before the menu has been created.
const std::string& entry(const LangTable& live, const LangTable& built_in, int n) {
  // Language 0 is Russian, and whatever else langNum holds is shown in English, so the index below
  // is 0 or 1 for any setting.
  const int lang = MyLangSystem::langNum == 0 ? 0 : 1;
  // The test looks at the current language's list alone: if it is empty, the built-in table serves
  // the text even when the other language is filled in. The choice is made anew on each call, so
  // texts asked for before awake come from the built-in table and later ones from the live table.
  const LangTable& t = live[static_cast<size_t>(lang)].empty() ? built_in : live;
  return LangsInMenu::Get(t, lang, n);
}

}  // namespace

// The component starts out with its own set of the built-in texts. They are not what the accessors
// read until awake has published them.
LangsInMenu::LangsInMenu()
    : RussianWords(kRussianWords),
      EnglishWords(kEnglishWords),
      RussianPrices(kRussianPrices),
      EnglishPrices(kEnglishPrices),
      RussianMissions(kRussianMissions),
      EnglishMissions(kEnglishMissions),
      RussianUnlocked(kRussianUnlocked),
      EnglishUnlocked(kEnglishUnlocked),
      RussianOwn(kRussianOwn),
      EnglishOwn(kEnglishOwn) {}

// Publishes the lists as they stand at this moment, Russian first in each pair; a later change to
// a member is not seen by the accessors until awake runs again. Running it again also replaces the
// strings, so a reference got earlier from an accessor should not be kept across it.
void LangsInMenu::awake() {
  ButtonsTextsInMenu = {RussianWords, EnglishWords};
  PricesTexts = {RussianPrices, EnglishPrices};
  MissionsTexts = {RussianMissions, EnglishMissions};
  UnlockedTexts = {RussianUnlocked, EnglishUnlocked};
  OwnTexts = {RussianOwn, EnglishOwn};
  // Comes last so that the five tables are filled by the time LoadLang runs. An object without a
  // MyLangSystem just skips the step.
  if (auto* lang = get_component<MyLangSystem>()) lang->LoadLang();
}

// Answers with a reference into the given table, so that table has to outlive the use of the text.
// As in entry, a language other than 0 means English.
const std::string& LangsInMenu::Get(const LangTable& table, int lang, int n) {
  // Static because the function returns a reference: a local string would be gone by the time the
  // caller read it.
  static const std::string empty;
  const std::vector<std::string>& a = table[lang == 0 ? 0 : 1];
  // The sign is tested before the cast, since a negative n would turn into a huge index. A number
  // past the end gives the empty text too: with 16 words, 15 is the last that finds one and 16
  // gives nothing to show.
  return n >= 0 && n < static_cast<int>(a.size()) ? a[static_cast<size_t>(n)] : empty;
}

// The built-in row named here must belong to the same table as the live one, or the texts would
// change meaning once the menu is created.
const std::string& LangsInMenu::Word(int n) { return entry(ButtonsTextsInMenu, kBuiltIn[0], n); }
// Price(22) is "YOU NEED MORE COINS!" in English; the buttons and the notices of the shop share
// this one numbering.
const std::string& LangsInMenu::Price(int n) { return entry(PricesTexts, kBuiltIn[1], n); }
// The text for numbers 0 to 12 comes without its count, which the caller has to add.
const std::string& LangsInMenu::Mission(int n) { return entry(MissionsTexts, kBuiltIn[2], n); }
// Unlocked(5) is the heart balloon, the first entry after the five won by points.
const std::string& LangsInMenu::Unlocked(int n) { return entry(UnlockedTexts, kBuiltIn[3], n); }
// The numbers follow OwnText, so a text added there needs an entry at the same place in both
// languages; without one, Get returns an empty text.
const std::string& LangsInMenu::Own(int n) { return entry(OwnTexts, kBuiltIn[4], n); }
