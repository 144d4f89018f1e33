// A whole visit scripted through the runner as a tester writes it: the consent question,
// the menu, the settings, an endless run and back to the menu with the run's coins.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

namespace fs = std::filesystem;

namespace {

// code stays -1 unless the command exited by itself, and dump stays null when no dump file could
// be opened, so tests check code before they read the dump.
struct Visit {
  int code = -1;
  nlohmann::json dump;
  std::string err;
};

// Each call starts from an emptied folder named by tag and process id, so two calls share no saved
// state. The folder is deleted before returning, which is why the dump and the error text are read
// into the Visit first.
Visit play(const std::string& tag, const std::string& script, const std::string& flags) {
  const fs::path dir =
      fs::temp_directory_path() / ("updraft-visit-" + tag + "-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  std::ofstream(dir / "input.txt") << script;
  const std::string cmd = std::string("SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=dummy ") +
                          UPDRAFT_BINARY + " --headless --data-dir " + (dir / "data").string() +
                          " --input " + (dir / "input.txt").string() + " --dump " +
                          (dir / "dump.json").string() + " " + flags + " 2>" +
                          (dir / "stderr.txt").string();
  Visit v;
  const int rc = std::system(cmd.c_str());
  v.code = WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
  std::ifstream f(dir / "dump.json");
  // With exceptions off, a broken dump becomes a discarded value instead of a throw, and the test
  // can still report the exit code and the error text.
  if (f) v.dump = nlohmann::json::parse(f, nullptr, false);
  std::ifstream e(dir / "stderr.txt");
  v.err.assign(std::istreambuf_iterator<char>(e), {});
  fs::remove_all(dir);
  return v;
}

// Gives the first object of that name, or null. The pointer leads into d, so the dump must outlive
// it, and d must already hold an "objects" list.
const nlohmann::json* object(const nlohmann::json& d, const std::string& name) {
  for (const auto& o : d["objects"])
    if (o["name"] == name) return &o;
  return nullptr;
}

std::string line(long frame, const std::string& what) {
  return std::to_string(frame) + " " + what + "\n";
}

TEST(MenuVisit, ConsentMenuSettingsARunAndBackToTheMenuWithTheRunsCoins) {
  // Frames of this visit: the consent question is answered at 3, the settings are visited
  // from 60, the arcade button is pressed at 100 and the run's first frame is 151, after
  // the preloader's second.
  constexpr long kRun = 151;
  // 1080 / 20.371412 is about 53.015 pixels per unit. That puts the balloon at 960 + 3.6 * 53.015,
  // rounded to 1151, and makes the 10-unit pull 530 pixels.
  constexpr float kPixelsPerUnit = 1080 / 20.371412f;
  const int balloon_y = static_cast<int>(960 + 3.6f * kPixelsPerUnit + 0.5f);
  const int pull = static_cast<int>(10 * kPixelsPerUnit);
  std::string s = line(3, "click ConsentAnswer") + line(60, "click Settings") +
                  line(65, "click SoundTab") + line(70, "click SoundMute") +
                  line(75, "click SettingsClose") + line(100, "click Arcade");
  // A kick: held, pulled 10 units down and let go; its long flight picks up coins.
  s += line(kRun + 30, "press 540 " + std::to_string(balloon_y));
  // Four steps, two frames apart: y goes 1283, 1416, 1548, 1681 at frames 183 to 189. Multiplying
  // before dividing matters, as i / 4 alone is 0 until the last step.
  for (int i = 1; i <= 4; ++i)
    s += line(kRun + 30 + 2 * i, "drag 540 " + std::to_string(balloon_y + pull * i / 4));
  s += line(kRun + 40, "release");
  s += line(kRun + 900, "click Pause") + line(kRun + 905, "click Menu");
  // 1151 frames leave 95 after the click on Menu at 1056 for the scene change. result_gdpr is not
  // preset here, so the saved consent has to come from the scripted answer.
  const Visit v = play("whole", s,
                       "--scene 0 --frames " + std::to_string(kRun + 1000) +
                           " --seed 3 --device-lang en_US --set-pref int BallKickBonusCount 1");
  ASSERT_EQ(v.code, 0) << v.err;
  EXPECT_EQ(v.err.find("no switched-on"), std::string::npos) << v.err;
  const nlohmann::json& d = v.dump;
  EXPECT_EQ(d["scene"]["name"], "Menu");
  EXPECT_EQ(d["prefs"]["result_gdpr"], 1);
  EXPECT_EQ(d["prefs"]["soundsVolume"], 0.0) << "the settings visit was saved";
  // The coin count is read from the dump rather than fixed in the test. At least one is required,
  // because with none the balance checks below would pass at 0.
  const int run_coins = d["shared"]["BallContact.CoinsInOneGame"];
  EXPECT_GE(run_coins, 1);
  EXPECT_EQ(d["prefs"]["intCristals"], run_coins);
  EXPECT_EQ(d["shared"]["MoneyScript.intCristals"], run_coins);
  const nlohmann::json* display = object(d, "CoinsText");
  ASSERT_NE(display, nullptr);
  EXPECT_EQ((*display)["text"], std::to_string(run_coins));
  // Back from a run, the hint about the control scheme is up.
  EXPECT_NE(object(d, "CtrlChooseTutorPan"), nullptr);
}

TEST(MenuVisit, AFreshDataFolderAsksTheConsentQuestionAndASecondLaunchDoesNot) {
  const fs::path dir =
      fs::temp_directory_path() / ("updraft-visit-two-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  // The launches share one data folder, which carries the answer from one to the next. The script
  // file is rewritten each time, so an earlier click is not played again.
  auto launch = [&](const std::string& script) {
    std::ofstream(dir / "in.txt") << script;
    const std::string cmd = std::string("SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=dummy ") +
                            UPDRAFT_BINARY + " --headless --scene 0 --frames 20 --data-dir " +
                            (dir / "data").string() + " --input " + (dir / "in.txt").string() +
                            " --dump " + (dir / "d.json").string() + " 2>/dev/null";
    EXPECT_EQ(std::system(cmd.c_str()), 0);
    std::ifstream f(dir / "d.json");
    return nlohmann::json::parse(f, nullptr, false);
  };
  fs::create_directories(dir);
  const nlohmann::json first = launch("");
  EXPECT_EQ(first["scene"]["name"], "Consent");
  EXPECT_EQ(launch("2 click ConsentAnswer\n")["scene"]["name"], "Menu");
  // Without a click in the script, only the answer saved by the launch before can lead past the
  // question.
  EXPECT_EQ(launch("")["scene"]["name"], "Menu");
  fs::remove_all(dir);
}

TEST(MenuVisit, TheGetCoinsButtonPaysTwelveForAFinishedVideoAndNothingForAClosedOne) {
  // Both visits start at 5 coins: 5 + 12 = 17 when paid, still 5 when closed. Closing at 140
  // leaves 20 frames in which a wrong payment would show.
  const std::string flags =
      "--scene 0 --frames 160 --set-pref int result_gdpr 1 --set-pref int intCristals 5";
  // Instant videos finish at once.
  const Visit paid = play("coins-paid", line(60, "click GetCoins"), flags + " --ads instant");
  ASSERT_EQ(paid.code, 0) << paid.err;
  EXPECT_EQ(paid.dump["prefs"]["intCristals"], 17);
  EXPECT_EQ((*object(paid.dump, "CoinsText"))["text"], "17");
  // A video closed before its end pays nothing.
  const Visit closed =
      play("coins-closed", line(100, "click GetCoins") + line(140, "click CloseVideo"),
           flags + " --ads ready");
  ASSERT_EQ(closed.code, 0) << closed.err;
  EXPECT_EQ(closed.dump["prefs"]["intCristals"], 5);
  EXPECT_EQ((*object(closed.dump, "CoinsText"))["text"], "5");
}

TEST(MenuVisit, TheDeviceLanguageFlagAndVariablePickTheFirstLanguage) {
  // env goes in front of the command as a shell assignment, so it ends in a space. The third case
  // sets both sources to different languages and expects 1, so the flag wins over the variable.
  struct Case {
    std::string env, flag;
    int lang;
  };
  for (const Case& c : {Case{"", "--device-lang uk_UA", 0}, Case{"UPDRAFT_DEVICE_LANG=ru ", "", 0},
                        Case{"UPDRAFT_DEVICE_LANG=ru ", "--device-lang en_US", 1}}) {
    SCOPED_TRACE(c.env + c.flag);
    const fs::path dir =
        fs::temp_directory_path() / ("updraft-visit-lang-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    const std::string cmd = c.env + "SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=dummy " +
                            UPDRAFT_BINARY + " --headless --scene 0 --frames 5 --data-dir " +
                            (dir / "data").string() + " " + c.flag + " --dump " +
                            (dir / "d.json").string() + " 2>/dev/null";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    std::ifstream f(dir / "d.json");
    const nlohmann::json d = nlohmann::json::parse(f, nullptr, false);
    EXPECT_EQ(d["prefs"]["langNum"], c.lang);
    fs::remove_all(dir);
  }
}

}  // namespace
