// The language: chosen from the device on the first launch, switched by the two buttons for
// every label at once, saved; the menu's text tables; and every text of the start-up chain
// and the menu fitting its box in both languages on a small and a large phone screen.
#include <cmath>
#include <functional>

#include "engine/render/presentation.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect.h"
#include "game/lang/LangsInMenu.h"
#include "game/lang/MyLangSystem.h"
#include "game/menu/SceneLoader.h"
#include "tests/game/menu_fixture.h"

namespace {

using eng::Object;

TEST_F(MenuTest, TheFirstLaunchTakesTheLanguageFromTheDeviceAndSavesIt) {
  struct Case {
    const char* device;
    int lang;
  };
  for (const Case c : {Case{"ru_RU", 0}, Case{"uk_UA", 0}, Case{"be-BY", 0}, Case{"RU", 0},
                       Case{"en_US", 1}, Case{"de_DE", 1}, Case{"kk_KZ", 1}, Case{"C", 1}}) {
    SCOPED_TRACE(c.device);
    launch([] {}, "Startup", c.device);
    run(1);
    ASSERT_EQ(scene(), "Consent");
    EXPECT_EQ(MyLangSystem::langNum, c.lang);
    EXPECT_EQ(eng::store().get_int("langNum", -1), c.lang);
    EXPECT_EQ(text_of("ConsentAnswer/Text"), c.lang == 0 ? "Да, играем!" : "Yes, let's play!");
    click("ConsentAnswer");
    run(1);
    EXPECT_EQ(text_of("Arcade/Text"), c.lang == 0 ? "Аркада" : "Arcade");
  }
  // Once saved, the device no longer matters.
  launch([] { keys::save(keys::result_gdpr, 1), keys::save(keys::langNum, 1); }, "Startup",
         "ru_RU");
  run(1);
  EXPECT_EQ(MyLangSystem::langNum, 1);
  EXPECT_EQ(text_of("Levels/Text"), "Levels");
}

TEST_F(MenuTest, TheDeviceLanguageComesFromTheOverrideTheVariableThenThePlatform) {
  eng::set_device_language("");
  ::setenv("UPDRAFT_DEVICE_LANG", "be_BY", 1);
  EXPECT_EQ(eng::device_language(), "be_BY");
  eng::set_device_language("en_GB");
  EXPECT_EQ(eng::device_language(), "en_GB");
  eng::set_device_language("");
  ::unsetenv("UPDRAFT_DEVICE_LANG");
  EXPECT_EQ(eng::device_language(), eng::platform_language());
}

TEST_F(MenuTest, TheLanguageButtonsRelabelTheMenuAtOnceAndSaveTheChoice) {
  open_menu();
  click("Settings");
  click("LanguageTab");
  const eng::Color idle = eng::Color::rgba8(94, 65, 37, 255),
                   chosen = eng::Color::rgba8(238, 171, 109, 255);
  EXPECT_EQ(find("LangEng")->get<eng::ui::Image>()->color, chosen);
  EXPECT_EQ(find("LangRus")->get<eng::ui::Image>()->color, idle);
  auto* lang = eng::engine().find_object_of_type<MyLangSystem>();
  ASSERT_NE(lang, nullptr);
  for (int to : {0, 1, 0}) {
    SCOPED_TRACE(to);
    click(to == 0 ? "LangRus" : "LangEng");
    EXPECT_EQ(MyLangSystem::langNum, to);
    EXPECT_EQ(eng::store().get_int("langNum"), to);
    EXPECT_EQ(find("LangRus")->get<eng::ui::Image>()->color, to == 0 ? chosen : idle);
    EXPECT_EQ(find("LangEng")->get<eng::ui::Image>()->color, to == 1 ? chosen : idle);
    // Every menu label shows its word of the table in the new language, on screen or not.
    int labels = 0;
    for (size_t i = 0; i < lang->MenuButtonsTexts.size(); ++i)
      if (eng::ui::Text* t = lang->MenuButtonsTexts[i].get()) {
        EXPECT_EQ(t->text, LangsInMenu::ButtonsTextsInMenu[static_cast<size_t>(to)][i]) << i;
        ++labels;
      }
    EXPECT_GE(labels, 13) << "all but the gift panel's three";
    for (auto& [i, ref] : lang->MoreButtonsTexts)
      EXPECT_EQ(ref->text,
                LangsInMenu::ButtonsTextsInMenu[static_cast<size_t>(to)][static_cast<size_t>(i)]);
    for (auto& [i, ref] : lang->OwnTextLabels)
      EXPECT_EQ(ref->text, LangsInMenu::OwnTexts[static_cast<size_t>(to)][static_cast<size_t>(i)]);
  }
  EXPECT_EQ(text_of("LanguageTab/Text"), "Язык");
  // The next visit opens in the saved language.
  eng::engine().destroy(find("bgMusic"));
  eng::engine().scenes.load(0);
  run(3);
  EXPECT_EQ(text_of("Shop/Text"), "Магазин");
}

TEST_F(MenuTest, AfterAResetTheLanguageIsChosenFromTheDeviceAgain) {
  open_menu([] { keys::save(keys::langNum, 1); }, "uk_UA");
  EXPECT_EQ(MyLangSystem::langNum, 1);
  menu()->DeleteKeys();
  ASSERT_TRUE(run_until_scene("Consent"));
  EXPECT_EQ(MyLangSystem::langNum, 0);
  EXPECT_EQ(eng::store().get_int("langNum"), 0);
}

TEST_F(MenuTest, TheMenuTablesHoldEveryTextExactlyAsWritten) {
  open_menu();
  struct Table {
    const LangTable& t;
    size_t size;
  };
  for (const Table tb :
       {Table{LangsInMenu::ButtonsTextsInMenu, 16}, Table{LangsInMenu::PricesTexts, 33},
        Table{LangsInMenu::MissionsTexts, 23}, Table{LangsInMenu::UnlockedTexts, 13}}) {
    EXPECT_EQ(tb.t[0].size(), tb.size);
    EXPECT_EQ(tb.t[1].size(), tb.size);
  }
  struct Entry {
    const LangTable& t;
    int lang, index;
    const char* text;
  };
  const Entry entries[] = {
      {LangsInMenu::ButtonsTextsInMenu, 1, 13, "CollectX2"},
      {LangsInMenu::ButtonsTextsInMenu, 0, 13, "УдвоитьХ2"},
      {LangsInMenu::ButtonsTextsInMenu, 0, 15, "чувствительность"},
      {LangsInMenu::PricesTexts, 1, 6, "You should unlock the 5th level !"},
      {LangsInMenu::PricesTexts, 0, 12, "СЧЁТ"},
      {LangsInMenu::PricesTexts, 1, 31, "check your internet connection ..."},
      {LangsInMenu::MissionsTexts, 1, 0, "You must fly to 45th fireball.  \n Now the best:"},
      {LangsInMenu::MissionsTexts, 0, 4,
       "Вы должны долететь до 110-й шаровой молнии.  \n Ваш максимум:"},
      {LangsInMenu::MissionsTexts, 1, 5,
       "You need 30 minutes in endless mode! Every minute you will have +1. \n Now:"},
      {LangsInMenu::MissionsTexts, 1, 22, "You should watch the video 8 times !"},
      {LangsInMenu::UnlockedTexts, 0, 1, "Вы разблокировали новый шар за 55 очков!!"},
      {LangsInMenu::UnlockedTexts, 1, 1, "You unlocked a new balloon for 55 points!"},
      {LangsInMenu::UnlockedTexts, 1, 12, "You unlocked the balloon-DOLLAR!"},
  };
  for (const Entry& e : entries)
    EXPECT_EQ(LangsInMenu::Get(e.t, e.lang, e.index), e.text) << e.text;
  // Readers by index get the current language.
  MyLangSystem::langNum = 0;
  EXPECT_EQ(LangsInMenu::Price(22), "ВАМ НУЖНО БОЛЬШЕ МОНЕТ!");
  EXPECT_EQ(LangsInMenu::Mission(99), "");
}

// ---------------------------------------------------------------------------------------
// Every text fits its box

// Texts that overflowed their rect at the last drawn frame, or that had to shrink below 60 %
// of their size to fit (too small to read at a glance), as "name: text" lines.
std::vector<std::string> overflowing() {
  std::vector<std::string> out;
  eng::engine().for_each_object([&](Object* o) {
    if (!o->active_in_hierarchy()) return;
    auto* t = o->get<eng::ui::Text>();
    auto* r = o->get<eng::ui::UIRect>();
    if (!t || !r || t->text.empty() || t->drawn_font_size() <= 0) return;
    const float scale = std::sqrt(std::fabs(eng::ui::Affine2::of_world(o).determinant()));
    if (scale < 0.05f) return;  // not in sight (a button before its entrance)
    const eng::Rect box = r->rect();
    const eng::Vec2 m = t->drawn_size();
    const bool over = m.x > box.w + 1 || m.y > box.h + 1;
    const bool tiny = t->drawn_font_size() < 0.6f * t->font_size;
    if (over || tiny)
      out.push_back(o->name + ": \"" + t->text + "\" " + std::to_string(m.x) + "x" +
                    std::to_string(m.y) + " in " + std::to_string(box.w) + "x" +
                    std::to_string(box.h) + " at " + std::to_string(t->drawn_font_size()) + " of " +
                    std::to_string(t->font_size));
  });
  return out;
}

TEST_F(MenuTest, EveryTextFitsItsBoxInBothLanguagesOnSmallAndLargeScreens) {
  struct Size {
    int w, h;
  };
  // Each view: how to reach it from a menu that has just come in.
  const std::vector<std::pair<const char*, std::function<void()>>> views = {
      {"menu", [] {}},
      {"levels", [] { click("Levels"); }},
      {"shop balloons", [] { click("Shop"); }},
      {"shop tools", [] { click("Shop"), click("ToolsTab"); }},
      {"shop locations", [] { click("Shop"), click("LocationsTab"); }},
      {"settings control", [] { click("Settings"); }},
      {"settings sound", [] { click("Settings"), click("SoundTab"); }},
      {"settings language", [] { click("Settings"), click("LanguageTab"); }},
      {"reset", [] { click("Settings"), click("ResetProgress"); }},
      {"hint", [] { menu()->CtrlChooseTutorPan->set_active(true), run(1); }},
  };
  // Frames are drawn only where a view is checked: the rest of the way runs undrawn.
  auto draw_one_frame = [](Size sz) {
    ASSERT_TRUE(eng::presentation().init_headless(sz.w, sz.h));
    run(1);
  };
  for (const Size sz : {Size{540, 960}, Size{1080, 1920}})
    for (const char* device : {"ru_RU", "en_US"}) {
      SCOPED_TRACE(std::string(device) + " " + std::to_string(sz.w));
      // The consent question and the preloader.
      launch([] {}, "Startup", device, sz.w, sz.h);
      run_seconds(0.5);
      ASSERT_EQ(scene(), "Consent");
      draw_one_frame(sz);
      for (const std::string& bad : overflowing()) ADD_FAILURE() << "consent " << bad;
      eng::presentation().shutdown();
      SceneLoader::sceneID = 0;
      eng::engine().scenes.load("Preloader");
      // The frame before the full bar, then the full bar drawn: the widest text it shows.
      for (int f = 0; f < 90 && text_of("LoadText") != "66%"; ++f) run(1);
      draw_one_frame(sz);
      ASSERT_EQ(scene(), "Preloader");
      ASSERT_EQ(text_of("LoadText"), "100%");
      for (const std::string& bad : overflowing()) ADD_FAILURE() << "preloader " << bad;
      for (const auto& [view, reach] : views) {
        launch([] { keys::save(keys::result_gdpr, 1); }, "Startup", device, sz.w, sz.h);
        run(1);
        ASSERT_EQ(scene(), "Menu");
        run_seconds(2);
        reach();
        run_seconds(0.5);
        draw_one_frame(sz);
        for (const std::string& bad : overflowing()) ADD_FAILURE() << view << " " << bad;
      }
    }
}

}  // namespace
