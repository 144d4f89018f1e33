// The endless scene with its loss panel, rewarded videos, missions and kick, through the
// real frame loop; videos come from our local ad service in the mode a test asks for.
#pragma once

#include <string>

#include "engine/platform/ad_service.h"
#include "engine/platform/run_config.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/endless/BallDragScript.h"
#include "game/endless/GameContinue.h"
#include "game/endless/TasksInfinityMode.h"
#include "tests/game/endless_play_fixture.h"

class EndlessRewardsTest : public EndlessPlayTest {
 public:
  static LoseScript* lose_script() { return main_camera()->get<LoseScript>(); }
  static eng::Object* lose_panel() { return lose_script()->LosePanel.get(); }
  static GameContinue* game_continue() { return lose_panel()->get<GameContinue>(); }
  static bool panel_shown() { return lose_panel()->active_in_hierarchy(); }
  static eng::Object* offer() { return game_continue()->ContPanel.get(); }
  static eng::Object* collect() { return game_continue()->CollectX2But.get(); }
  static bool shown(const eng::Object* o) { return o && o->active_in_hierarchy(); }
  static std::string panel_text() { return lose_panel()->child(1)->get<eng::ui::Text>()->text; }
  static TasksInfinityMode* missions() { return main_camera()->get<TasksInfinityMode>(); }
  static BallController* motion() { return ball()->get<BallController>(); }
  static BallDragScript* kick() { return ball()->get<BallDragScript>(); }
  static bool video_ready() { return eng::ads().is_loaded(eng::AdType::RewardedVideo); }
  static bool video_showing() { return eng::engine().find("RewardedVideo") != nullptr; }

  /// A saw dropped on the held, unprotected balloon: the burst comes from a real contact.
  static void burst_on_saw() {
    GameContinue::armor = false;
    BallContact::fireballsKill = false;
    // Between rows 2 and 3 while they stand; high up, where it is.
    const bool low = spawner()->FireBalls[2] && spawner()->FireBalls[3];
    hold_ball(low ? clear_spot() : ball()->position());
    copy(spawner()->SawTemplate, ball()->position());
    for (int i = 0; i < 10 && !burst(); ++i) run(1);
    ASSERT_TRUE(burst());
  }
  /// Bursts, then waits for the panel.
  static void burst_and_wait_for_panel() {
    burst_on_saw();
    run_seconds(2.7);
    ASSERT_TRUE(panel_shown());
  }
  /// Watches the video the offer (or "Collect X2") asked for, to its end.
  static void watch_to_the_end() {
    ASSERT_TRUE(video_showing());
    run_seconds(eng::ads().video_length() + 0.1);
    ASSERT_FALSE(video_showing());
  }
  static void click(const char* name) {
    ASSERT_TRUE(eng::input().click_object(name)) << name;
    run(1);
  }
};
