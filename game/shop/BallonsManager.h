// The balloon collection of the menu's shop: 22 balloons earned by the best score, mission
// counters, coins, rewarded videos or (the two secret ones) videos and coins together. A tap
// on a display balloon claims, buys or chooses it, or opens the information panel that says
// what is still missing. The chosen balloon flies in both modes.
//
// The display balloons are world objects with colliders, seen through the menu camera; a tap
// is recognised by a ray from the camera's world point under the finger along the world's
// forward axis, and the name of the object hit decides (kBalloons below).
//
// Sections: the balloon table | BallonsManager
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/core/object.h"
#include "game/state/saved_keys.h"

namespace eng {
class AudioSource;
namespace ui {
class Text;
}
}  // namespace eng

// ---------------------------------------------------------------------------------------
// The balloon table

/// How a balloon is obtained.
enum class BalloonWay { Always, Score, Mission, Coins, Videos, Secret };

struct BalloonRule {
  const char* name;   ///< object name a tap compares
  const char* group;  ///< name of the display balloon's parent object
  BalloonWay way;
  const keys::IntKey* counter;  ///< score and mission balloons: the saved key compared
  int need;                     ///< threshold, coin price, or videos needed
  int price;                    ///< secret balloons: the coins after the videos
  int refusal;                  ///< MissionsTexts entry shown when it cannot be had
  const char* suffix;           ///< appended after the counter's value ("/30")
  eng::Color owned;             ///< colour of its material once owned
  const char* reward;           ///< reward name of its videos
};

inline const eng::Color kOwnedWhite{1, 1, 1, 1};
/// Index, object name, group and rule of every balloon, in collection order.
extern const std::array<BalloonRule, keys::kBalloonCount> kBalloons;

// ---------------------------------------------------------------------------------------
// BallonsManager

class BallonsManager : public eng::Behaviour<BallonsManager> {
 public:
  /// Chosen balloon, 0 … 21. Reloaded at each menu start.
  static inline int ballNum = 0;
  /// Owned flags; 1 to 21 mirror "bought[1]" … "bought[21]". Element 0 stays 0: balloon 0
  /// counts as owned everywhere. Empty until BoughtCheck().
  std::vector<int> bought;
  /// Videos watched toward balloon 18. Reloaded at the balloon shop start.
  static inline int clockBallAdsWatchCount = 0;
  /// Videos watched toward balloon 19. Reloaded at the balloon shop start.
  static inline int cloudBallAdsWatchCount = 0;
  /// Videos watched toward balloon 20. Reloaded at the balloon shop start.
  static inline int planetBallAdsWatchCount = 0;
  /// Videos watched toward balloon 21. Reloaded at the balloon shop start.
  static inline int planetGreenBallAdsWatchCount = 0;

  // Scene-set references.
  /// Wait label of the information panel, shown while no video is ready.
  eng::ObjectRef waitText;
  /// Watch button of the information panel (calls WatchVideoBalloons).
  eng::ObjectRef watchVideoButton;
  /// OK button of the information panel (calls YUPButton).
  eng::ObjectRef YUPBut;
  /// Get-it label of balloon 18, shown once its videos are complete.
  eng::ObjectRef GetClockText;
  /// Get-it label of balloon 19.
  eng::ObjectRef GetCloudText;
  /// Get-coins-for-a-video button; its animation draws the eye to it.
  eng::ObjectRef GetCoinsForVideoBut;
  /// Black silhouettes of balloons 20 and 21 (named as their balloons), shown until owned.
  std::array<eng::ObjectRef, 2> secretBlackBalls;
  /// Progress tags of balloons 18 and 19; the first child holds a text.
  std::array<eng::ObjectRef, 2> videoBallsPrices;
  /// Progress tags of balloons 20 and 21; the first child holds a text.
  std::array<eng::ObjectRef, 2> secretBallsPrices;
  /// The five group objects, the display balloons' parents.
  eng::ObjectRef ballsforScore, ballsforMissions, ballsforCristals, ballsforVideos, ballsforSecret;
  /// Selection marker, moved under the chosen balloon's group.
  eng::ObjectRef BallSelectedImg;
  /// The display balloons, in table order.
  std::vector<eng::ObjectRef> ballons;
  /// The information panel and its message.
  eng::ObjectRef MissionsPanel;
  eng::Ref<eng::ui::Text> MissionsText;
  /// Requirement labels of the score balloons; elements 1 to 5 belong to balloons 1 to 5.
  std::vector<eng::Ref<eng::ui::Text>> BallonForScorePrice;
  /// Price tags of balloons 14 to 17.
  std::array<eng::ObjectRef, 4> forCristalPrices;
  /// 0: unlock or purchase; 1: choose; 2: refusal.
  std::array<eng::ClipRef, 3> clips;
  /// Taps count only when the topmost interface element under the finger as it went down is
  /// this object or inside it (the balloon list), so a panel or button over the balloons
  /// keeps its taps, also one that closes itself on them.
  eng::ObjectRef tapArea;
  /// Depth in front of the camera at which the display balloons stand (world units).
  float displayDepth = 10;

  void awake() override;
  void on_enable() override;
  void start() override;
  void update(float dt) override;

  /// Creates `bought` and loads elements 1 to 21 from their keys.
  void BoughtCheck();
  /// OK button of the information panel.
  void YUPButton();
  /// Watch button of the information panel: shows a video for the reward chosen when the
  /// panel opened.
  void WatchVideoBalloons();

  /// Whether balloon k is owned (balloon 0 always is). Loads the flags if not loaded yet.
  bool owned(int k);
  /// The saved counter of score or mission balloon k, read now; 0 for other balloons.
  static int counter_value(int k);
  /// Whether the score or mission goal of balloon k is reached (read from the store now).
  static bool goal_reached(int k);
  /// Acts as a tap on the display object named `name` would (tests, the runner's clicks
  /// reach the same code through the ray).
  void tap_object(const std::string& name);
  /// The information panel is offering a rewarded video.
  bool video_reward() const { return VideoReward; }

 private:
  void play(int clip);
  void select(int k);
  void paint(eng::Object* o, int k);
  void mark_owned(int k);
  void claim_sound(int k);
  void open_panel(const std::string& text);
  void open_panel_urging_coins();
  void offer_video(const std::string& text, const char* reward);
  void play_get_coins_animation();
  void stop_get_coins_animation();
  // The steps of update, in order (then place_marker and turn).
  void show_video_progress();
  void show_get_labels();
  void show_panel_buttons();
  void follow_finger();
  void tap(eng::Vec2 screen);
  // What a tap does, by the way the balloon is won; `hit` is the display object tapped.
  void tap_goal_balloon(int k, eng::Object* hit);
  void tap_coins_balloon(int k, eng::Object* hit);
  void tap_video_balloon(int k, eng::Object* hit);
  void tap_secret_balloon(int k);
  void place_marker();
  void turn(float dt);
  eng::Object* ballon(int k) const;

  bool VideoReward = false;
  eng::Ref<eng::AudioSource> touchAudio;
  // The finger seen by the tap handling: where it went down and whether it moved away.
  bool fingerDown = false;
  bool fingerMoved = false;
  eng::Vec2 pressAt;
  uint64_t shownAt = 0;  // frame the shop was last switched on in
};
