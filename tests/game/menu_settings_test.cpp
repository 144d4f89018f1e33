// The settings panel: the control scheme, the sensitivity, the two volumes, each saved at
// once, shown on the panel and honoured by the menu music and the next run.
#include <cmath>

#include "engine/audio/audio_source.h"
#include "engine/ui/button.h"
#include "engine/ui/slider.h"
#include "game/endless/GameUI.h"
#include "game/endless/PropellerController.h"
#include "game/lang/MyLangSystem.h"
#include "tests/game/menu_fixture.h"

namespace {

using eng::Color;

// Null stands for two cases: no object found under that name, or one found without a Slider. The
// scheme test relies on this to tell that the sensitivity slider is hidden, so tests that go on to
// use the result must first open the page that holds it.
eng::ui::Slider* slider(const std::string& name) {
  eng::Object* o = eng::engine().find(name);
  return o ? o->get<eng::ui::Slider>() : nullptr;
}

// Reads the tint of the object's Image. Neither the object nor its Image is checked for null, so
// the settings panel must be open on the control page before the call.
Color scheme_colour(const std::string& name) {
  return eng::engine().find(name)->get<eng::ui::Image>()->color;
}

// Counts Level0 to Level2 that are active together with all their parents. A bar that isn't found
// counts as unlit, so the result is 0 both at zero volume and while the sound page is closed.
int lit_bars() {
  int n = 0;
  for (int i = 0; i < 3; ++i) {
    eng::Object* bar = eng::engine().find("Level" + std::to_string(i));
    n += bar && bar->active_in_hierarchy() ? 1 : 0;
  }
  return n;
}

// The tints that tell the two scheme buttons apart: white for the chosen one, grey for the other.
const Color kWhite = Color::rgba8(255, 255, 255, 255);
const Color kGrey = Color::rgba8(100, 100, 100, 255);

TEST_F(MenuTest, TheFirstOpeningShowsTheRelativeSchemeTheDefaultSensitivityAndHalfVolumes) {
  open_menu();
  EXPECT_FLOAT_EQ(eng::store().get_float("soundsVolume"), 0.5f) << "written when the menu opens";
  // Asked with has_key because reading the value would return a default and hide that nothing was
  // written.
  EXPECT_FALSE(eng::store().has_key("musicVolume"));
  click("Settings");
  EXPECT_EQ(SettingsScript::controlSetNum, 1);
  EXPECT_EQ(scheme_colour("SchemeAnywhere"), kWhite);
  EXPECT_EQ(scheme_colour("SchemeFinger"), kGrey);
  EXPECT_EQ(text_of("ControlText"), "control anywhere on screen");
  ASSERT_NE(slider("SensSlider"), nullptr) << "shown in the relative scheme";
  EXPECT_FLOAT_EQ(slider("SensSlider")->value(), 1.85f);
  EXPECT_EQ(text_of("SensValue"), "1.85");
  click("SoundTab");
  EXPECT_FLOAT_EQ(slider("MusicSlider")->value(), 0.5f);
  EXPECT_FLOAT_EQ(slider("SoundSlider")->value(), 0.5f);
  // Half volume passes the first bar's threshold of 0.33 but not the second's of 0.66, so one bar
  // is lit.
  EXPECT_EQ(lit_bars(), 1);
  EXPECT_FALSE(eng::store().has_key("musicVolume")) << "an untouched music volume stays unwritten";
  // The scheme shows as 1 although nothing is stored: opening the panel must not turn a default
  // into a saved choice.
  EXPECT_FALSE(eng::store().has_key("controlSetNum"));
}

// Scheme 0 attaches the tool to the finger and has no use for a sensitivity, so its slider
// disappears; scheme 1 steers from anywhere and brings it back. Each click must reach the store
// and the static field alike.
TEST_F(MenuTest, ChoosingASchemeSavesItAndShowsOrHidesTheSensitivity) {
  open_menu();
  click("Settings");
  click("SchemeFinger");
  EXPECT_EQ(eng::store().get_int("controlSetNum"), 0);
  EXPECT_EQ(SettingsScript::controlSetNum, 0);
  EXPECT_EQ(slider("SensSlider"), nullptr);
  EXPECT_EQ(scheme_colour("SchemeFinger"), kWhite);
  EXPECT_EQ(scheme_colour("SchemeAnywhere"), kGrey);
  EXPECT_EQ(text_of("ControlText"), "the tool is attached to the finger");
  click("SchemeAnywhere");
  EXPECT_EQ(eng::store().get_int("controlSetNum"), 1);
  EXPECT_NE(slider("SensSlider"), nullptr);
  // A later visit starts the panel with the saved scheme.
  eng::engine().scenes.load(0);
  // The reloaded menu gets three frames to come up before its buttons are clicked.
  run(3);
  click("Settings");
  EXPECT_EQ(scheme_colour("SchemeAnywhere"), kWhite);
}

TEST_F(MenuTest, TheSensitivityShowsTwoDecimalsAndIsSavedAtOnce) {
  open_menu();
  click("Settings");
  struct Case {
    float value;
    const char* shown;
  };
  // 3.125 is exact in binary and lies halfway between two shown values; it must print as 3.12, not
  // 3.13. The label alone is rounded: the store and the static keep 3.125.
  for (const Case c :
       {Case{2, "2.00"}, Case{1.85f, "1.85"}, Case{3.125f, "3.12"}, Case{0.5f, "0.50"}}) {
    SCOPED_TRACE(c.shown);
    slider("SensSlider")->set_value(c.value);
    EXPECT_EQ(text_of("SensValue"), c.shown);
    EXPECT_FLOAT_EQ(eng::store().get_float("sensitivityRatio"), c.value);
    EXPECT_FLOAT_EQ(SettingsScript::sensitivityRatio, c.value);
  }
}

TEST_F(MenuTest, TheLevelBarsFollowTheSoundSliderInThirds) {
  open_menu();
  click("Settings");
  click("SoundTab");
  struct Case {
    float volume;
    int bars;
  };
  // The values sit on and just under the thresholds. Bars light at 0.33, 0.66 and 0.99 inclusive,
  // not at exact thirds: with 1/3 as the limit, 0.33 would light none, and with 1 as the last
  // limit, 0.99 would light two.
  for (const Case c : {Case{0, 0}, Case{0.32f, 0}, Case{0.33f, 1}, Case{0.65f, 1}, Case{0.66f, 2},
                       Case{0.99f, 3}, Case{1, 3}}) {
    SCOPED_TRACE(c.volume);
    slider("SoundSlider")->set_value(c.volume);
    run(1);
    EXPECT_EQ(lit_bars(), c.bars);
    EXPECT_FLOAT_EQ(eng::store().get_float("soundsVolume"), c.volume);
  }
}

// The two mutes are independent: emptying the sound slider must leave the music icon at full
// alpha. Muting is no separate state but a slider at zero, so moving the slider up again restores
// the icon.
TEST_F(MenuTest, TheMuteIconsEmptyTheirSliderDimTheIconAndSaveZero) {
  open_menu();
  click("Settings");
  click("SoundTab");
  auto icon_alpha = [](const char* mute) {
    return eng::engine().find(mute)->find_child("Icon")->get<eng::ui::Image>()->color.a;
  };
  click("SoundMute");
  EXPECT_FLOAT_EQ(slider("SoundSlider")->value(), 0);
  EXPECT_FLOAT_EQ(eng::store().get_float("soundsVolume"), 0);
  EXPECT_EQ(lit_bars(), 0);
  // 76 / 255 is about 0.3, the alpha of a dimmed icon.
  EXPECT_NEAR(icon_alpha("SoundMute"), 76 / 255.0f, 1e-3);
  EXPECT_NEAR(icon_alpha("MusicMute"), 1, 1e-3);
  // Every click source of the menu follows.
  EXPECT_FLOAT_EQ(menu()->canvas->get<eng::AudioSource>()->volume, 0);
  click("MusicMute");
  EXPECT_FLOAT_EQ(eng::store().get_float("musicVolume"), 0);
  EXPECT_FLOAT_EQ(eng::engine().find("bgMusic")->get<eng::AudioSource>()->volume, 0);
  EXPECT_NEAR(icon_alpha("MusicMute"), 76 / 255.0f, 1e-3);
  slider("SoundSlider")->set_value(0.7f);
  EXPECT_NEAR(icon_alpha("SoundMute"), 1, 1e-3);
}

TEST_F(MenuTest, TheMusicVolumeIsHeardAtOnceAndKeptForTheNextVisit) {
  open_menu();
  auto* tune = find("bgMusic")->get<eng::AudioSource>();
  EXPECT_FLOAT_EQ(tune->volume, 0.5f);
  click("Settings");
  click("SoundTab");
  slider("MusicSlider")->set_value(0.2f);
  EXPECT_FLOAT_EQ(tune->volume, 0.2f);
  EXPECT_FLOAT_EQ(eng::store().get_float("musicVolume"), 0.2f);
  // Removing the music object makes the lookup after the reload find a new source, so its 0.2
  // comes from the saved volume and not from the old object. The pointer taken above must not be
  // used after this.
  eng::engine().destroy(find("bgMusic"));
  eng::engine().scenes.load(0);
  run(3);
  EXPECT_FLOAT_EQ(find("bgMusic")->get<eng::AudioSource>()->volume, 0.2f);
}

TEST_F(MenuTest, ASwitchedLanguageShowsTheSchemeTextInItOnTheNextPage) {
  open_menu();
  click("Settings");
  click("LanguageTab");
  click("LangRus");
  // Read through the panel's own pointer, as the label's page is closed while the language page is
  // open. Its text is refreshed when the control page is shown again, not at the switch.
  EXPECT_EQ(settings()->controlText->text, "control anywhere on screen") << "off screen, not yet";
  click("ControlTab");
  EXPECT_EQ(text_of("ControlText"), "управление с любой части экрана");
}

TEST_F(MenuTest, TheNextRunTakesTheSchemeTheSensitivityAndTheSoundVolume) {
  open_menu();
  click("Settings");
  slider("SensSlider")->set_value(3);
  click("SoundTab");
  slider("SoundSlider")->set_value(0.25f);
  click("SettingsClose");
  run_seconds(1.2);
  click("Arcade");
  ASSERT_TRUE(run_until_scene("Endless"));
  run(1);
  auto* hub = eng::engine().find_object_of_type<PropellerController>();
  ASSERT_NE(hub, nullptr);
  EXPECT_EQ(SettingsScript::controlSetNum, 1) << "the run reads the scheme with 1 for absent";
  // Kept as a reference for the second run: the test compares the two as a ratio and so needs no
  // knowledge of the controller's own scale.
  const float at_3 = hub->sensitivity();
  EXPECT_GT(at_3, 0);
  auto* game_ui = eng::engine().find_object_of_type<GameUI>();
  EXPECT_FLOAT_EQ(game_ui->ButtonsAudioS->volume, 0.25f);
  // The same run with the default sensitivity steers 1.85 / 3 as fast.
  keys::save(keys::sensitivityRatio, 1.85f);
  // The key and the static are both set, so the next run gets 1.85 whichever of them it reads.
  SettingsScript::sensitivityRatio = 1.85f;
  // Just the key is written here, while the static still holds 1. The 0 expected at the end
  // therefore shows that the run loads the scheme from the store.
  keys::save(keys::controlSetNum, 0);
  eng::engine().scenes.load("Endless");
  run(2);
  // Looked up again because the reload replaces the scene and the earlier pointer belongs to the
  // old one.
  hub = eng::engine().find_object_of_type<PropellerController>();
  EXPECT_NEAR(hub->sensitivity() / at_3, 1.85f / 3, 1e-4);
  EXPECT_EQ(SettingsScript::controlSetNum, 0);
}

}  // namespace
