// The phone's manners through the real frame loop: a burst and a won level buzz unless the
// sounds are muted; the screen stays on while a run or a level plays, not paused, and goes
// back to sleeping on the menu's way.
#include "game/state/phone_manners.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/platform/device.h"
#include "game/state/saved_keys.h"
#include "tests/game/endless_rewards_fixture.h"
#include "tests/game/levels_fixture.h"

namespace {

// What the game asked of the device.
struct Device {
  std::vector<int> buzzes;
  std::vector<bool> screen;
  Device() {
    eng::set_device_services(
        {[this](bool on) { screen.push_back(on); }, [this](int ms) { buzzes.push_back(ms); }});
  }
  ~Device() {
    eng::keep_screen_on(false);
    eng::set_device_services({});
  }
};

class PhoneMannersEndless : public EndlessRewardsTest {};
class PhoneMannersLevels : public LevelsTest {};

TEST_F(PhoneMannersEndless, ABurstBuzzesOnceUnlessTheSoundsAreMuted) {
  struct Case {
    float volume;
    std::vector<int> buzzes;
  };
  const Case cases[] = {{0.5f, {game::kBurstBuzzMs}}, {0.05f, {game::kBurstBuzzMs}}, {0.0f, {}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.volume);
    Device device;
    open([&] { keys::save(keys::soundsVolume, c.volume); });
    quiet();
    run(5);
    EXPECT_TRUE(device.buzzes.empty()) << "nothing before the burst";
    burst_on_saw();
    run_seconds(1);
    EXPECT_EQ(device.buzzes, c.buzzes);
  }
}

TEST_F(PhoneMannersEndless, TheScreenStaysOnWhileTheRunPlaysNotPausedNorInTheMenu) {
  Device device;
  open();
  quiet();
  const auto step = [] {
    run(1);
    game::keep_screen_on_while_playing();
  };
  step();
  EXPECT_TRUE(eng::screen_kept_on()) << "the run";
  game_ui()->PauseGame();
  step();
  EXPECT_FALSE(eng::screen_kept_on()) << "paused";
  game_ui()->ContinueGame();
  step();
  EXPECT_TRUE(eng::screen_kept_on()) << "playing again";
  game_ui()->LoadMenu();
  // The menu's way: the preloader, then the start-up scene and the consent question (a first
  // launch's).
  const auto at_menu = [] {
    const std::string& s = eng::engine().scenes.active_name();
    return s == "Menu" || s == "Consent";
  };
  for (int i = 0; i < 45 * 8 && !at_menu(); ++i) {
    step();
    EXPECT_FALSE(eng::screen_kept_on()) << eng::engine().scenes.active_name();
  }
  ASSERT_TRUE(at_menu());
  step();
  EXPECT_FALSE(eng::screen_kept_on());
  EXPECT_EQ(device.screen, (std::vector<bool>{true, false, true, false})) << "changes only";
}

TEST_F(PhoneMannersLevels, AWonLevelBuzzesUnlessTheSoundsAreMuted) {
  for (const float volume : {0.5f, 0.0f}) {
    SCOPED_TRACE(volume);
    Device device;
    open_past_hints(0);
    keys::save(keys::soundsVolume, volume);
    go();
    put_ball(bounds()->finish->position());
    run(2);
    ASSERT_TRUE(contact()->finished());
    run_seconds(3);
    ASSERT_TRUE(shown(win_panel()));
    EXPECT_EQ(device.buzzes, volume > 0 ? std::vector<int>{game::kWinBuzzMs} : std::vector<int>{});
  }
}

}  // namespace
