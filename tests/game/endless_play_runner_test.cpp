// A whole endless run through the headless runner, as a player's script drives it: a run
// left alone ends in a burst whose records are saved, and the run screen's buttons and the
// Back key do what they say.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

namespace fs = std::filesystem;

namespace {

// Each call starts the binary afresh with its own data directory, so no saved key passes from one
// run to the next. Calls with the same seed and the same script prefix can be compared with each
// other, which is how the pause test works. The tag and process id keep directories apart, and a
// leftover directory of the same name is wiped first.
nlohmann::json play(const std::string& tag, int frames, const std::string& script, int seed = 7) {
  const fs::path dir =
      fs::temp_directory_path() / ("updraft-play-" + tag + "-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  std::ofstream(dir / "input.txt") << script;
  const std::string cmd = std::string("SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=dummy ") +
                          UPDRAFT_BINARY + " --headless --scene Endless --seed " +
                          std::to_string(seed) + " --frames " + std::to_string(frames) +
                          " --data-dir " + (dir / "data").string() + " --input " +
                          (dir / "input.txt").string() + " --dump " + (dir / "dump.json").string() +
                          " 2>" + (dir / "stderr.txt").string();
  // The return value of std::system is a wait status, so WEXITSTATUS has to take the exit code out
  // of it.
  const int rc = std::system(cmd.c_str());
  EXPECT_EQ(WEXITSTATUS(rc), 0) << tag;
  nlohmann::json dump;
  std::ifstream f(dir / "dump.json");
  // Parsing runs with exceptions off: a broken dump gives a discarded value and an absent one
  // leaves null. Neither is an object, so the is_object check catches both.
  if (f) dump = nlohmann::json::parse(f, nullptr, false);
  fs::remove_all(dir);
  return dump;
}

int count(const nlohmann::json& d, const std::string& name) {
  int n = 0;
  for (const auto& o : d["objects"]) n += o["name"] == name ? 1 : 0;
  return n;
}
// The pointer leads into `d` and lives no longer than it does. With several objects of one name
// the first is returned; nullptr means none is listed, which the tests also read as switched off.
const nlohmann::json* find(const nlohmann::json& d, const std::string& name) {
  for (const auto& o : d["objects"])
    if (o["name"] == name) return &o;
  return nullptr;
}
// A key that was never saved reads as -1, which keeps it apart from a saved 0.
int pref(const nlohmann::json& d, const char* key) { return d["prefs"].value(key, -1); }

TEST(EndlessPlayRunner, LeftAloneTheRunEndsInABurstAndItsRecordsAreKept) {
  // Seed 2 left alone ends in a fireball.
  const nlohmann::json d = play("idle", 45 * 40, "", 2);
  // 45 * 40 is 1800 frames, forty seconds of play.
  ASSERT_TRUE(d.is_object());
  EXPECT_EQ(d["shared"]["LoseScript.lose"], true);
  int players = 0;
  for (const auto& o : d["objects"]) players += o["tag"] == "Player" ? 1 : 0;
  EXPECT_EQ(players, 0) << "the burst balloon is switched off";
  const int score = d["shared"]["Score.score"];
  EXPECT_GT(score, 0);
  EXPECT_EQ(pref(d, "maxScore"), score) << "a first run always beats the best of 0";
  EXPECT_EQ(d["shared"]["Score.maxScore"], score);
  // Causes that were never saved read as -1 and are raised to 0 first. Without that, one real
  // cause and two unsaved ones would add up to -1 instead of 1.
  const int causes = std::max(0, pref(d, "KilledByNeedleTotal")) +
                     std::max(0, pref(d, "KilledByBirdTotal")) +
                     std::max(0, pref(d, "KilledByFireballTotal"));
  EXPECT_EQ(causes, 1) << "this seed meets a hazard that names its cause";
  EXPECT_EQ(pref(d, "YSFCountTotal"), 0) << "saved at the burst";
  EXPECT_EQ(find(d, "Score"), nullptr) << "the score display hides 2.6 s after the burst";

  // The spawner has stopped: twenty seconds later nothing new has come.
  const nlohmann::json later = play("idle-later", 45 * 60, "", 2);
  // The test is for no more than before, not for equality, so a hazard removed in the extra twenty
  // seconds does not fail it.
  for (const char* n : {"FireBall(Clone)", "NeedleGun(Clone)", "Bird(Clone)", "Cristal(Clone)"})
    EXPECT_LE(count(later, n), count(d, n)) << n;
  EXPECT_EQ(later["shared"]["Score.score"], score);
}

TEST(EndlessPlayRunner, PauseHoldsTheWorldAndTheSameButtonResumesIt) {
  // Three runs with the same seed and the same first click, stopped at different frames: just
  // after the pause, about two seconds into it, and sixty frames after the click that resumes.
  const nlohmann::json at_pause = play("pause-a", 101, "100 click Pause\n");
  const nlohmann::json paused = play("pause-b", 190, "100 click Pause\n");
  const nlohmann::json resumed = play("pause-c", 260, "100 click Pause\n200 click Pause\n");
  ASSERT_NE(find(paused, "PausePanel"), nullptr);
  EXPECT_EQ(find(at_pause, "PausePanel") != nullptr, true);
  EXPECT_NEAR(find(paused, "Ball")->at("y").get<double>(),
              find(at_pause, "Ball")->at("y").get<double>(), 0.01)
      << "two seconds of pause move the balloon by nothing";
  EXPECT_EQ(find(resumed, "PausePanel"), nullptr);
  EXPECT_GT(find(resumed, "Ball")->at("y").get<double>(),
            find(paused, "Ball")->at("y").get<double>() + 2);
}

TEST(EndlessPlayRunner, BackKeyLeavesThroughThePreloaderWhichLoadsSceneZero) {
  // The run stops two frames after the key, while the preloader is still the active scene.
  const nlohmann::json left = play("back-a", 52, "50 back\n");
  EXPECT_EQ(left["scene"]["name"], "Preloader");
  EXPECT_EQ(left["shared"]["SceneLoader.sceneID"], 0);
  EXPECT_EQ(pref(left, "ctrlSelectTime"), 1) << "the control-scheme hint is still due";
  // After the preloader's second, scene 0, the start-up scene, sends a player who never
  // answered the consent question there first.
  const nlohmann::json back = play("back-b", 120, "50 back\n");
  // Seventy frames follow the key, about 1.5 s, enough to outlast the preloader's one second.
  EXPECT_EQ(back["scene"]["name"], "Consent");
}

TEST(EndlessPlayRunner, RestartFromThePausePanelStartsAFreshRunAtNormalSpeed) {
  const nlohmann::json d = play("restart", 160, "100 click Pause\n110 click Restart\n");
  EXPECT_EQ(d["scene"]["name"], "Endless");
  EXPECT_EQ(find(d, "PausePanel"), nullptr);
  EXPECT_EQ(d["shared"]["Score.score"], 0);
  // Fifty frames of a fresh run at full speed.
  ASSERT_NE(find(d, "Ball"), nullptr);
  // At the pause's time scale the balloon would hardly leave its starting height, so this height
  // shows that the speed was reset.
  EXPECT_GT(find(d, "Ball")->at("y").get<double>(), 1.5);
}

}  // namespace
