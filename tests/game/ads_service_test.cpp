// Our local ad service: the application key, loading, showing over a paused game, closing
// early, finishing, and the runner's modes, through the real engine frame.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/platform/ad_key.h"
#include "engine/platform/ad_service.h"
#include "engine/platform/run_config.h"
#include "engine/ui/input.h"
#include "engine/ui/widgets.h"
#include "game/state/reset_app.h"

namespace {

// The fixed step of each frame these tests run. run_seconds() multiplies by the same 45, so the
// two numbers have to change together or every wait below would be wrong.
constexpr double kDt = 1.0 / 45;
const std::string kKey = "5a1d3c7e9b2f4a6c8e0d1b3f5a7c9e2d4b6f8a0c1e3d5b7f";

// Hears every callback and every application pause, in order.
class Probe : public eng::Behaviour<Probe>, public eng::RewardedVideoListener {
 public:
  std::vector<std::string> heard;
  // Latches: update() keeps it true after the frame in which Back was seen, so a test can look
  // several frames later. It has to be cleared by hand between cases.
  bool back_seen = false;
  void on_rewarded_video_loaded() override { heard.push_back("loaded"); }
  void on_rewarded_video_failed_to_load() override { heard.push_back("failed"); }
  void on_rewarded_video_shown() override { heard.push_back("shown"); }
  void on_rewarded_video_finished(double, const std::string&) override {
    heard.push_back("finished");
  }
  void on_rewarded_video_closed(bool finished) override {
    heard.push_back(finished ? "closed" : "closed early");
  }
  void on_rewarded_video_expired() override { heard.push_back("expired"); }
  void on_application_pause(bool paused) override { heard.push_back(paused ? "pause" : "resume"); }
  void update(float) override { back_seen = back_seen || eng::input().back_pressed(); }
  // Compares whole strings, so counting "closed" does not take in "closed early".
  int count(const std::string& what) const {
    int n = 0;
    for (const auto& h : heard) n += h == what ? 1 : 0;
    return n;
  }
};

// Starts each test from a reset application with a fresh listener object, and resets again
// afterwards. Time passes only when a test calls run() or run_seconds(), so between those calls a
// test can inspect the state or act within a single frame.
class AdsService : public ::testing::Test {
 public:
  // Not owned here: the component goes when its object is destroyed, so a test that destroys the
  // Listener must not use this pointer afterwards.
  Probe* probe = nullptr;

  void SetUp() override {
    game::reset_app();
    probe = eng::engine().create_object("Listener")->add<Probe>();
  }
  void TearDown() override { game::reset_app(); }
  static void run(int frames) {
    for (int i = 0; i < frames; ++i) eng::engine().frame(kDt);
  }
  // Rounds to the nearest frame: 1.8 s is 81 frames and 2.1 s is 95. Waits that bracket a moment
  // leave a few frames on either side of it.
  static void run_seconds(double s) { run(static_cast<int>(s * 45 + 0.5)); }
  // A failed ASSERT_TRUE leaves only this helper, not the calling test, and the listener is then
  // not set.
  void start() {
    ASSERT_TRUE(eng::ads().initialise(kKey, eng::AdType::RewardedVideo));
    eng::ads().set_rewarded_video_listener(probe);
  }
  static bool loaded() { return eng::ads().is_loaded(eng::AdType::RewardedVideo); }
  static bool show() { return eng::ads().show(eng::AdType::RewardedVideo); }
  // Looks the overlay up by name each time, so nullptr means that no video is on screen.
  static eng::Object* overlay() { return eng::engine().find("RewardedVideo"); }
};

// ---- the application key ------------------------------------------------------------------

TEST(AdsKey, OnlyFortyEightHexadecimalCharactersPass) {
  // For a good key ad_key_problem() gives an empty text, so why is empty exactly in the rows where
  // ok is true.
  struct Case {
    std::string key;
    bool ok;
    const char* why;
  };
  // Positions in the messages count from one: the "g" replaces index 20 and is reported as
  // character 21. The two rows with a wrong character keep the length at 48, so it cannot be the
  // length that gets them refused.
  const Case cases[] = {
      {kKey, true, ""},
      {"5A1D3C7E9B2F4A6C8E0D1B3F5A7C9E2D4B6F8A0C1E3D5B7F", true, ""},
      {"", false, "it is empty"},
      {kKey.substr(0, 47), false, "it has 47 characters"},
      {kKey + "0", false, "it has 49 characters"},
      {kKey.substr(0, 20) + "g" + kKey.substr(21), false, "character 21 is not hexadecimal"},
      {kKey.substr(0, 47) + " ", false, "character 48 is not hexadecimal"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(eng::valid_ad_key(c.key), c.ok) << c.key;
    EXPECT_EQ(eng::ad_key_problem(c.key), c.why) << c.key;
  }
}

TEST(AdsKey, AMaskedKeyShowsAtMostFourCharacters) {
  // The escapes are the three UTF-8 bytes of an ellipsis. The space after them also ends the last
  // hexadecimal escape, which would otherwise take in any hexadecimal digits that followed.
  EXPECT_EQ(eng::masked_ad_key(kKey), "5a1d\xE2\x80\xA6 (48 characters)");
  // Short keys show nothing of themselves: four characters would be much of the secret.
  EXPECT_EQ(eng::masked_ad_key("abcdef0123"), "(10 characters)");
  EXPECT_EQ(eng::masked_ad_key(""), "(0 characters)");
}

TEST(AdsKey, TheConfigurationFileGivesAppKeyAndIgnoresCommentsAndOtherLines) {
  // The wanted line is indented, has uneven spaces around the equals sign and ends in a comment;
  // only the bare key may come back.
  const std::string text = "# our ad service\nplacement = 3\n  app_key =  " + kKey + "  # dev\n";
  EXPECT_EQ(eng::ad_key_from_config(text), kKey);
  EXPECT_EQ(eng::ad_key_from_config("# app_key = " + kKey + "\n"), "");
  // The name has to match as a whole: app_key_old merely begins with app_key.
  EXPECT_EQ(eng::ad_key_from_config("app_key_old = 1\n"), "");
}

TEST(AdsKey, TheEnvironmentBeatsTheFileWhichBeatsTheBuild) {
  namespace fs = std::filesystem;
  // The process id keeps test processes running side by side from sharing one file.
  const fs::path cfg =
      fs::temp_directory_path() / ("updraft-ads-" + std::to_string(::getpid()) + ".cfg");
  // Both letters are hexadecimal digits, so both keys are valid, and the value alone tells which
  // source won.
  const std::string file_key(48, 'c'), env_key(48, 'e');
  // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
  // file before anything reads it.
  std::ofstream(cfg) << "app_key = " << file_key << "\n";
  ::unsetenv("UPDRAFT_ADS_APP_KEY");
  ::setenv("UPDRAFT_ADS_CONFIG", cfg.c_str(), 1);
  EXPECT_EQ(eng::ad_application_key().value, file_key);
  ::setenv("UPDRAFT_ADS_APP_KEY", env_key.c_str(), 1);
  EXPECT_EQ(eng::ad_application_key().value, env_key);
  EXPECT_NE(eng::ad_application_key().origin.find("UPDRAFT_ADS_APP_KEY"), std::string::npos);
  ::unsetenv("UPDRAFT_ADS_APP_KEY");
  fs::remove(cfg);
  // UPDRAFT_ADS_CONFIG still names the file that was just removed, so this also covers a
  // configured path that does not exist.
  const eng::AdKey build = eng::ad_application_key();
  EXPECT_TRUE(eng::valid_ad_key(build.value));  // the build's key works out of the box
  EXPECT_NE(build.origin.find("build"), std::string::npos);
  ::unsetenv("UPDRAFT_ADS_CONFIG");
}

TEST(AdsKey, AConfigurationThatIsNoSmallRegularFileIsPassedOverWithAMessage) {
  namespace fs = std::filesystem;
  const fs::path dir =
      fs::temp_directory_path() / ("updraft-ads-odd-" + std::to_string(::getpid()));
  // Clears what an earlier process with the same id may have left; mkfifo() fails when the path
  // already exists.
  fs::remove_all(dir);
  fs::create_directories(dir / "folder");
  ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0600), 0);  // would hang a plain read
  {
    std::ofstream big(dir / "big.cfg");
    // A usable key stands on the first line, so passing this file over can only be due to its
    // size, not to a missing key.
    big << "app_key = " << std::string(48, 'c') << "\n" << std::string(70000, '#') << "\n";
  }
  ::unsetenv("UPDRAFT_ADS_APP_KEY");
  for (const char* name : {"fifo", "folder", "big.cfg"}) {
    SCOPED_TRACE(name);
    ::setenv("UPDRAFT_ADS_CONFIG", (dir / name).c_str(), 1);
    testing::internal::CaptureStderr();
    const eng::AdKey key = eng::ad_application_key();
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(key.origin.find("build"), std::string::npos) << key.origin;
    EXPECT_NE(err.find(name), std::string::npos) << err;
  }
  ::unsetenv("UPDRAFT_ADS_CONFIG");
  fs::remove_all(dir);
}

TEST_F(AdsService, AnInvalidKeyIsRefusedWithAMessageThatNeverCarriesTheKey) {
  // Still 48 characters long, with "zz" at indexes 30 and 31, so the refusal is about the content.
  const std::string bad = kKey.substr(0, 30) + "zz" + kKey.substr(32);
  testing::internal::CaptureStderr();
  EXPECT_FALSE(eng::ads().initialise(bad, eng::AdType::RewardedVideo));
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("rewarded videos are off"), std::string::npos) << err;
  EXPECT_NE(err.find("48 hexadecimal"), std::string::npos) << err;
  EXPECT_EQ(err.find(bad), std::string::npos) << err;
  // The first eight characters must not appear either, so a shortened form of the key in the
  // message would fail too.
  EXPECT_EQ(err.find(bad.substr(0, 8)), std::string::npos) << err;
  eng::ads().set_rewarded_video_listener(probe);
  // Far longer than the two seconds or so that a load takes with a good key, so the silence
  // checked below is not just a load still under way.
  run_seconds(10);
  EXPECT_FALSE(loaded());
  EXPECT_FALSE(show());
  EXPECT_EQ(overlay(), nullptr);
  EXPECT_TRUE(probe->heard.empty());
}

// ---- loading and showing ------------------------------------------------------------------

TEST_F(AdsService, AVideoLoadsAShortWhileAfterInitialisation) {
  start();
  EXPECT_FALSE(loaded());
  EXPECT_FALSE(show());
  // 81 frames pass here and 14 more below, so the load has to end between 1.8 and about 2.1 s.
  run_seconds(1.8);
  EXPECT_FALSE(loaded());
  run_seconds(0.3);
  EXPECT_TRUE(loaded());
  EXPECT_EQ(probe->count("loaded"), 1);
  // A second initialisation keeps the loaded video.
  start();
  EXPECT_TRUE(loaded());
}

TEST_F(AdsService, AShownVideoPausesTheGameAndFinishesAfterFiveSeconds) {
  start();
  run_seconds(2.1);
  eng::engine().time.time_scale = 1;
  ASSERT_TRUE(show());
  EXPECT_FALSE(loaded());  // the video is in use
  EXPECT_FALSE(show());
  ASSERT_NE(overlay(), nullptr);
  EXPECT_EQ(eng::engine().time.time_scale, 0);
  // The pause is heard before "shown", which arrives only in a later frame.
  EXPECT_EQ(probe->heard.back(), "pause");

  const double game_time = eng::engine().time.time;
  // 221 frames, or 4.91 s; the nine frames further down make it 5.11 s, so the end has to fall in
  // between.
  run_seconds(4.9);
  EXPECT_EQ(probe->count("finished"), 0);
  EXPECT_DOUBLE_EQ(eng::engine().time.time, game_time);  // the game stood still
  run_seconds(0.2);
  EXPECT_EQ(overlay(), nullptr);
  EXPECT_EQ(eng::engine().time.time_scale, 1);
  // The order matters to a listener: the game is running again before it hears "finished", and
  // "closed" comes last.
  const std::vector<std::string> tail(probe->heard.end() - 4, probe->heard.end());
  EXPECT_EQ(tail, (std::vector<std::string>{"shown", "resume", "finished", "closed"}))
      << testing::PrintToString(probe->heard);
  EXPECT_EQ(probe->count("finished"), 1);

  // The next video loads a few seconds after this one closed.
  run_seconds(2.8);
  EXPECT_FALSE(loaded());
  run_seconds(0.3);
  EXPECT_TRUE(loaded());
}

TEST_F(AdsService, ClosingEarlyPaysNothingAndResumesAtTheGamesOwnSpeed) {
  struct Case {
    const char* how;
    bool back_key;
  };
  for (const Case c : {Case{"close button", false}, Case{"Back key", true}}) {
    SCOPED_TRACE(c.how);
    // SetUp() runs once for the whole test, so the service and the probe are cleared here for each
    // case.
    eng::ads().reset();
    probe->heard.clear();
    probe->back_seen = false;
    start();
    run_seconds(2.1);
    // A value other than 1 shows that the earlier speed is restored rather than normal speed
    // simply being set.
    eng::engine().time.time_scale = 0.5f;  // whatever the game had set stays
    ASSERT_TRUE(show());
    run_seconds(1);
    if (c.back_key)
      eng::input().push_back();
    else
      ASSERT_TRUE(eng::input().click_object("CloseVideo"));
    run(2);
    EXPECT_EQ(overlay(), nullptr);
    EXPECT_FLOAT_EQ(eng::engine().time.time_scale, 0.5f);
    EXPECT_EQ(probe->count("finished"), 0);
    EXPECT_EQ(probe->count("closed early"), 1);
    EXPECT_EQ(probe->heard.back(), "closed early");
    EXPECT_FALSE(probe->back_seen);  // the game never saw the key that closed the video
    // Longer than the whole five-second video, so a countdown still running after the close would
    // show up as "finished".
    run_seconds(6);
    EXPECT_EQ(probe->count("finished"), 0);
    eng::engine().time.time_scale = 1;
  }
}

TEST_F(AdsService, WorldPressesDuringTheVideoReachNothing) {
  start();
  run_seconds(2.1);
  int picked = 0;
  // The lambda holds a reference to the local picked, which is why the picker is cleared before
  // the test returns.
  eng::input().world_picker = [&picked](eng::Vec2) -> eng::Object* {
    ++picked;
    return nullptr;
  };
  ASSERT_TRUE(show());
  eng::input().push_press(0, {540, 600});
  eng::input().push_release(0, {540, 600});
  run(2);
  EXPECT_EQ(picked, 0);
  ASSERT_TRUE(eng::input().click_object("CloseVideo"));
  run(1);
  eng::input().push_press(0, {540, 600});
  eng::input().push_release(0, {540, 600});
  run(1);
  EXPECT_GT(picked, 0);  // the game's own picker is back
  eng::input().world_picker = nullptr;
}

TEST_F(AdsService, TheRunnersModes) {
  struct Case {
    const char* mode;
    bool loaded_at_once;
    bool loaded_later;
  };
  for (const Case c :
       {Case{"ready", false, true}, Case{"none", false, false}, Case{"instant", true, true}}) {
    SCOPED_TRACE(c.mode);
    eng::ads().reset();
    probe->heard.clear();
    eng::run_config().ads_mode = c.mode;
    start();
    EXPECT_EQ(loaded(), c.loaded_at_once);
    run_seconds(12);
    EXPECT_EQ(loaded(), c.loaded_later);
  }
  // "none" says so, and keeps trying.
  eng::ads().reset();
  probe->heard.clear();
  eng::run_config().ads_mode = "none";
  start();
  // One failed load could account for a single "failed"; two or more within 25 s show that the
  // service tries again.
  run_seconds(25);
  EXPECT_GE(probe->count("failed"), 2);
}

TEST_F(AdsService, AnInstantVideoFinishesOnTheNextFrameWithoutShowingOrPausing) {
  eng::run_config().ads_mode = "instant";
  start();
  ASSERT_TRUE(show());
  EXPECT_EQ(overlay(), nullptr);
  EXPECT_EQ(eng::engine().time.time_scale, 1);
  EXPECT_EQ(probe->count("finished"), 0);
  run(1);
  // The exact list also proves that no pause, resume or "loaded" was heard, although a video is
  // ready again in the same frame.
  EXPECT_EQ(probe->heard, (std::vector<std::string>{"shown", "finished", "closed"}));
  EXPECT_TRUE(loaded());
}

TEST_F(AdsService, AListenerThatIsGoneHearsNothingAndNothingBreaks) {
  eng::run_config().ads_mode = "instant";
  start();
  ASSERT_TRUE(show());
  // The callbacks of an instant video are due on the next frame, so the listener disappears just
  // before it would be called.
  eng::engine().destroy(probe->object());
  probe = nullptr;
  run(3);
  EXPECT_TRUE(loaded());
}

TEST_F(AdsService, AVideoTakenDownWithTheWholeEngineLeavesTheGameRunning) {
  start();
  run_seconds(2.1);
  ASSERT_TRUE(show());
  // Takes the overlay away without any close, so the service has to notice by itself that its
  // video is gone and let time run again.
  eng::engine().reset();
  run(2);
  EXPECT_FALSE(eng::ads().showing());
  EXPECT_EQ(eng::engine().time.time_scale, 1);
  run_seconds(3.2);
  EXPECT_TRUE(loaded());
}

}  // namespace
