// Sections: the balloon table | loading and start-up | every frame | taps | actions | panel
#include "game/shop/BallonsManager.h"

#include <cmath>

#include "engine/anim/animation.h"
#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/platform/ad_service.h"
#include "engine/render/camera.h"
#include "engine/render/shape.h"
#include "engine/store/store.h"
#include "engine/ui/input.h"
#include "engine/ui/text.h"
#include "game/lang/LangsInMenu.h"
#include "game/menu/MoneyScript.h"
#include "game/shop/AddsManagerr.h"
#include "game/shop/UnlockedInfromation.h"

// ---------------------------------------------------------------------------------------
// The balloon table

namespace {
// Tints for two owned balloons whose art is not shown in its plain colours. The tint multiplies
// the art, so light blue keeps blue whole and cuts red and green to 62 percent.
const eng::Color kLightBlue{0.62f, 0.62f, 1, 1};
const eng::Color kLightRed{1, 0.62f, 0.62f, 1};
using W = BalloonWay;
}  // namespace

// A row's position is the balloon's number, used for the saved flags, the chosen balloon and the
// ranges written out below: 0 is free, 1 to 5 need a score, 6 to 13 a mission, 14 to 17 coins, 18
// and 19 videos, 20 and 21 videos and coins. Inserting or moving a row would shift all of these.
// The number after the counter is the goal, the coin cost or the videos needed, by the row's way;
// the next one is the coins a secret balloon costs on top, 60 for number 20.
const std::array<BalloonRule, keys::kBalloonCount> kBalloons = {{
    {"Ball", "BallonsForScore", W::Always, nullptr, 0, 0, -1, "", kOwnedWhite, ""},
    {"Ball2", "BallonsForScore", W::Score, &keys::maxScore, 45, 0, 0, "", kOwnedWhite, ""},
    {"Ball3", "BallonsForScore", W::Score, &keys::maxScore, 55, 0, 1, "", kOwnedWhite, ""},
    {"BallonPing", "BallonsForScore", W::Score, &keys::maxScore, 75, 0, 2, "", kOwnedWhite, ""},
    {"BallonEggplant", "BallonsForScore", W::Score, &keys::maxScore, 30, 0, 3, "", kOwnedWhite, ""},
    {"BallonFlower", "BallonsForScore", W::Score, &keys::maxScore, 110, 0, 4, "", kOwnedWhite, ""},
    {"BallonHeart", "BallonsForMissions", W::Mission, &keys::playedCount, 30, 0, 5, "/30",
     kOwnedWhite, ""},
    {"BallonMouse", "BallonsForMissions", W::Mission, &keys::KilledByNeedleTotal, 12, 0, 6, "/12",
     kOwnedWhite, ""},
    {"BallonTooth", "BallonsForMissions", W::Mission, &keys::KilledByFireballTotal, 50, 0, 7, "/50",
     kLightBlue, ""},
    {"BallonBee", "BallonsForMissions", W::Mission, &keys::KilledByBirdTotal, 15, 0, 8, "/15",
     kOwnedWhite, ""},
    {"BallonChiken", "BallonsForMissions", W::Mission, &keys::KilledBirdCountTotal, 50, 0, 9, "/50",
     kOwnedWhite, ""},
    {"BallonBull", "BallonsForMissions", W::Mission, &keys::KilledBirdMaxCountInOneGame, 20, 0, 10,
     "/20", kOwnedWhite, ""},
    {"BallonLight", "BallonsForMissions", W::Mission, &keys::YSFCountTotal, 30, 0, 11, "/30",
     kLightRed, ""},
    {"BallonDollar", "BallonsForMissions", W::Mission, &keys::YSFCountInOneGame, 10, 0, 12, "/10",
     kOwnedWhite, ""},
    {"BallonGamepad", "BalloonsForCristal", W::Coins, nullptr, 93, 0, 13, "", kOwnedWhite, ""},
    {"BallonGearwheel", "BalloonsForCristal", W::Coins, nullptr, 71, 0, 13, "", kOwnedWhite, ""},
    {"BallonBigben", "BalloonsForCristal", W::Coins, nullptr, 123, 0, 13, "", kOwnedWhite, ""},
    {"BallonBoxingglove", "BalloonsForCristal", W::Coins, nullptr, 157, 0, 13, "", kOwnedWhite, ""},
    {"BallonClock", "BalloonsForVideos", W::Videos, nullptr, 5, 0, 17, "", kOwnedWhite,
     "GetClockBalloon"},
    {"BallonCloud", "BalloonsForVideos", W::Videos, nullptr, 7, 0, 18, "", kOwnedWhite,
     "GetCloudBalloon"},
    {"Balloon_Planet", "BalloonsForSecret", W::Secret, nullptr, 8, 60, 19, "", kOwnedWhite,
     "GetPlanetBalloon"},
    {"Balloon_PlanetGreen", "BalloonsForSecret", W::Secret, nullptr, 5, 90, 20, "", kOwnedWhite,
     "GetPlanetGreenBalloon"},
}};

namespace {

constexpr int kClipUnlock = 0, kClipChoose = 1, kClipRefusal = 2;
constexpr float kTurnSpeed = 30;  // degrees per second
constexpr float kRayLength = 20;  // from 10 units before the balloons to 10 behind them

const std::string& missions_text(int n) { return LangsInMenu::Mission(n); }

void show(const eng::ObjectRef& r, bool on) {
  if (eng::Object* o = r.get()) o->set_active(on);
}

eng::ui::Text* first_child_text(const eng::ObjectRef& r) {
  eng::Object* o = r.get();
  eng::Object* c = o ? o->child(0) : nullptr;
  return c ? c->get<eng::ui::Text>() : nullptr;
}

// Only 18 to 21 are meant to be passed: any other number falls through to the last secret
// balloon's count. It gives the same static count that the ad rewards raise.
int& video_count(int k) {
  switch (k) {
    case 18:
      return BallonsManager::clockBallAdsWatchCount;
    case 19:
      return BallonsManager::cloudBallAdsWatchCount;
    case 20:
      return BallonsManager::planetBallAdsWatchCount;
    default:
      return BallonsManager::planetGreenBallAdsWatchCount;
  }
}

// The colour of a display balloon's material: every colour of its art, ink included, is
// multiplied by it (black makes a silhouette).
void set_material_color(eng::Object* o, eng::Color c) {
  // Only a renderer on the object itself is tinted, not those on its children; a missing object or
  // renderer is passed over, so callers need not check.
  if (!o) return;
  if (auto* r = o->get<eng::ShapeRenderer>()) r->tint = c;
}

}  // namespace

// ---------------------------------------------------------------------------------------
// Loading and start-up

void BallonsManager::BoughtCheck() {
  // Every flag is cleared before the saved range is loaded, which also gives the list its full
  // length; owned and start take any other length to mean that nothing has been loaded.
  bought.assign(keys::kBalloonCount, 0);
  for (int i = keys::kFirstBoughtBalloon; i <= keys::kLastBoughtBalloon; ++i)
    bought[static_cast<size_t>(i)] = keys::load(keys::boughtBalloon(i), keys::kFlag);
}

bool BallonsManager::owned(int k) {
  if (k == 0) return true;
  // Loads the flags on first need, so this can be asked before start has run. Balloon 0 is
  // answered earlier without them, and numbers outside the table are simply not owned.
  if (bought.size() != static_cast<size_t>(keys::kBalloonCount)) BoughtCheck();
  return k > 0 && k < keys::kBalloonCount && bought[static_cast<size_t>(k)] == 1;
}

int BallonsManager::counter_value(int k) {
  if (k < 0 || k >= keys::kBalloonCount || !kBalloons[static_cast<size_t>(k)].counter) return 0;
  // Read from the store at each call, so a goal reached in the last run counts without a reload of
  // the shop.
  return keys::load(*kBalloons[static_cast<size_t>(k)].counter);
}

bool BallonsManager::goal_reached(int k) {
  if (k < 0 || k >= keys::kBalloonCount) return false;
  const BalloonRule& r = kBalloons[static_cast<size_t>(k)];
  if (r.way != BalloonWay::Score && r.way != BalloonWay::Mission) return false;
  // Reaching the number exactly is enough: BallonEggplant needs 30, so a best score of 30 passes
  // and 29 does not.
  return counter_value(k) >= r.need;
}

// Gives null for a number the scene has no model for, so each caller tests the result or hands it
// to a helper that does.
eng::Object* BallonsManager::ballon(int k) const {
  return k >= 0 && k < static_cast<int>(ballons.size()) ? ballons[static_cast<size_t>(k)].get()
                                                        : nullptr;
}

void BallonsManager::awake() { touchAudio = get_component<eng::AudioSource>(); }

void BallonsManager::on_enable() {
  // A press of the frame the shop opened in belongs to what opened it (a quick tap on the
  // shop button lands in one frame, press and release): it must not reach a balloon.
  fingerDown = false;
  shownAt = eng::engine().time.frame_count;
}

// The flags come first because the colours, tags and price panels below all depend on owned, and
// ballNum must be loaded before place_marker can find the chosen balloon. Score tags are indexed
// by the balloon's own number, while the coin prices start at balloon 14, so balloon 16 uses price
// 2.
void BallonsManager::start() {
  // The notices load the flags when the menu is created; a shop on its own loads them here.
  if (bought.size() != static_cast<size_t>(keys::kBalloonCount)) BoughtCheck();
  // 1.
  VideoReward = false;
  // 2.
  clockBallAdsWatchCount = keys::load(keys::clockBallAdsWatchCount);
  cloudBallAdsWatchCount = keys::load(keys::cloudBallAdsWatchCount);
  planetBallAdsWatchCount = keys::load(keys::planetBallAdsWatchCount);
  planetGreenBallAdsWatchCount = keys::load(keys::planetGreenBallAdsWatchCount);
  touchAudio = get_component<eng::AudioSource>();
  if (eng::AudioSource* s = touchAudio.get()) s->volume = keys::load(keys::soundsVolume);
  ballNum = keys::load(keys::ballNum);
  // 3. Unowned balloons are black silhouettes.
  for (int i = 1; i < keys::kBalloonCount; ++i)
    set_material_color(ballon(i),
                       owned(i) ? kBalloons[static_cast<size_t>(i)].owned : eng::Color{0, 0, 0, 1});
  // 4.
  for (int k = 1; k <= 5; ++k)
    if (owned(k) && k < static_cast<int>(BallonForScorePrice.size()))
      if (eng::ui::Text* t = BallonForScorePrice[static_cast<size_t>(k)].get()) t->text.clear();
  // 5.
  for (int k = 14; k <= 17; ++k)
    if (owned(k)) show(forCristalPrices[static_cast<size_t>(k - 14)], false);
  // 6.
  if (owned(18)) show(videoBallsPrices[0], false);
  if (owned(19)) show(videoBallsPrices[1], false);
  // 7.
  for (int j = 0; j < 2; ++j)
    if (owned(20 + j)) {
      // An owned secret balloon swaps places with its silhouette. For one not yet owned nothing is
      // switched here, and tap_secret_balloon makes the same swap when it is claimed.
      show(secretBlackBalls[static_cast<size_t>(j)], false);
      show(secretBallsPrices[static_cast<size_t>(j)], false);
      if (eng::Object* b = ballon(20 + j)) b->set_active(true);
    }
  // 8.
  place_marker();
  show(BallSelectedImg, true);
}

// ---------------------------------------------------------------------------------------
// Every frame

void BallonsManager::update(float dt) {
  // The texts and buttons are worked out again each frame, so a video paid by AddsManagerr shows
  // up without any message between the two classes. The marker is placed after the taps are read,
  // so a new choice moves it in the same frame.
  show_video_progress();
  show_get_labels();
  show_panel_buttons();
  follow_finger();
  place_marker();
  turn(dt);
}

// 1. Progress labels.
void BallonsManager::show_video_progress() {
  // The totals 5, 7, 8 and 5 in these labels repeat the video needs of balloons 18 to 21 in the
  // table; change both together.
  if (eng::ui::Text* t = first_child_text(videoBallsPrices[0]))
    t->text = std::to_string(clockBallAdsWatchCount) + "/5";
  if (eng::ui::Text* t = first_child_text(videoBallsPrices[1]))
    t->text = std::to_string(cloudBallAdsWatchCount) + "/7";
  if (eng::ui::Text* t = first_child_text(secretBallsPrices[0]))
    t->text = std::to_string(planetBallAdsWatchCount) + "/8";
  if (eng::ui::Text* t = first_child_text(secretBallsPrices[1]))
    t->text = std::to_string(planetGreenBallAdsWatchCount) + "/5";
}

// 2. Get-it labels once the videos are complete.
void BallonsManager::show_get_labels() {
  // Having enough videos does not hand over the balloon: the label only invites the tap in which
  // tap_video_balloon claims it. The 5 and the 7 are the table's needs again.
  if (!owned(18) && clockBallAdsWatchCount >= 5) {
    show(videoBallsPrices[0], false);
    show(GetClockText, true);
  }
  if (!owned(19) && cloudBallAdsWatchCount >= 7) {
    show(videoBallsPrices[1], false);
    show(GetCloudText, true);
  }
}

// 3. The information panel's buttons.
void BallonsManager::show_panel_buttons() {
  if (eng::Object* panel = MissionsPanel.get(); panel && panel->active_self()) {
    // VideoReward says which kind of panel is open. For a video offer either the watch button or
    // the wait text shows, and as readiness is asked each frame, the button replaces the text once
    // a video has loaded. Otherwise only the YUPBut closes the panel.
    if (VideoReward) {
      const bool ready = eng::ads().is_loaded(eng::AdType::RewardedVideo);
      show(watchVideoButton, ready);
      show(waitText, !ready);
      show(YUPBut, false);
    } else {
      show(YUPBut, true);
      if (eng::ui::Text* t = MissionsText.get()) t->object()->set_active(true);
      show(waitText, false);
      show(watchVideoButton, false);
    }
  }
}

// 4. Taps: a press and release without the finger moving away (a drag scrolls the list).
void BallonsManager::follow_finger() {
  eng::Input& in = eng::input();
  if (in.pressed_this_frame() && eng::engine().time.frame_count != shownAt) {
    fingerDown = true;
    fingerMoved = false;
    pressAt = in.pointer_position();
    // Only a press that went down on the list counts, as the interface was at that moment:
    // the OK button that closes the panel over the list keeps its tap.
    if (eng::Object* area = tapArea.get()) {
      bool inside = false;
      // Climbs from the object that was hit to its parents, so a press on anything inside the area
      // counts; a press that hit nothing does not.
      for (eng::Object* o = in.press_hit(); o && !inside; o = o->parent()) inside = o == area;
      fingerDown = inside;
    }
  }
  // The flag holds until the next press, so a finger that strays past the threshold and comes back
  // is still a drag.
  if (fingerDown && (in.pointer_position() - pressAt).length() > in.drag_threshold())
    fingerMoved = true;
  // The press is handled above, before the release, so a quick tap that begins and ends in one
  // frame still counts. The tap lands where the finger went down.
  if (fingerDown && in.released_this_frame()) {
    fingerDown = false;
    if (!fingerMoved) tap(pressAt);
  }
}

void BallonsManager::place_marker() {
  eng::Object* marker = BallSelectedImg.get();
  eng::Object* b = ballon(ballNum);
  if (!marker || !b) return;
  // The marker follows the chosen balloon's group; any other parent name leaves it be.
  if (eng::Object* group = b->parent()) {
    const std::string& n = group->name;
    eng::Object* to = n == "BallonsForScore"      ? ballsforScore.get()
                      : n == "BallonsForMissions" ? ballsforMissions.get()
                      : n == "BalloonsForCristal" ? ballsforCristals.get()
                      : n == "BalloonsForVideos"  ? ballsforVideos.get()
                      : n == "BalloonsForSecret"  ? ballsforSecret.get()
                                                  : nullptr;
    // Must come before the placing below, which divides by the scale of the marker's parent and
    // uses the balloon's position within its group.
    if (to && marker->parent() != to) marker->set_parent(to, false);
  }
  // Under the balloon by about half its collider's height, in the group's own units.
  float h = 0;
  if (auto* c = b->get<eng::Collider>()) h = c->bounds().size().y;
  // Collider bounds are in world units, so they are divided by the group's scale: a balloon 2
  // units high in a group scaled to 0.5 gives h = 4 and a marker 2.24 below it. The test keeps a
  // flattened group from causing a division by zero.
  if (eng::Object* g = marker->parent(); g && std::fabs(g->lossy_scale().y) > 1e-9f)
    h /= g->lossy_scale().y;
  eng::Vec3 p = b->local_position();
  marker->set_local_position({p.x, p.y - 0.56f * h, p.z});
}

void BallonsManager::turn(float dt) {
  // Scaled by the frame time, so the speed does not depend on the frame rate: at 60 frames a
  // second it is half a degree a frame, a full turn in 12 seconds.
  const float a = kTurnSpeed * dt;
  if (eng::Object* b0 = ballon(0)) b0->rotate({0, 0, a});
  for (int i = 1; i < keys::kBalloonCount; ++i) {
    eng::Object* b = ballon(i);
    // Silhouettes stand still; a balloon begins to turn in the frame it becomes owned.
    if (!b || !owned(i)) continue;
    b->rotate(i == 6 ? eng::Vec3{0, 0, a} : eng::Vec3{0, a, 0});
  }
}

// ---------------------------------------------------------------------------------------
// Taps

void BallonsManager::tap(eng::Vec2 screen) {
  eng::Camera* cam = eng::Camera::main();
  if (!cam) return;
  // The camera's world point under the finger, at the balloons' depth, then a ray along the
  // world's forward axis through them.
  eng::Vec3 at = cam->screen_to_world_point({screen.x, screen.y, displayDepth});
  // Starts the ray 10 units in front of the display depth, so its 20 units reach equally far on
  // both sides and models slightly off that depth are still met.
  at.z -= kRayLength * 0.5f;
  auto hit = eng::physics().raycast(at, {0, 0, 1}, kRayLength, true);
  if (!hit || !hit->object) return;
  tap_object(hit->object->name);
}

void BallonsManager::tap_object(const std::string& name) {
  int k = -1;
  // The object's name is the only link between the scene and the table, so renaming a balloon
  // needs both changed. A name that is not in the table does nothing.
  for (int i = 0; i < keys::kBalloonCount && k < 0; ++i)
    if (name == kBalloons[static_cast<size_t>(i)].name) k = i;
  if (k < 0) return;
  // A claim or a purchase saves the choice, the balloon and the charge: all or none.
  const eng::StoreTransaction change;
  // The object a ray would meet: a secret balloon's silhouette until it is owned.
  eng::Object* hit = nullptr;
  if ((k == 20 || k == 21) && !owned(k)) hit = secretBlackBalls[static_cast<size_t>(k - 20)].get();
  if (!hit) hit = ballon(k);

  switch (kBalloons[static_cast<size_t>(k)].way) {
    case BalloonWay::Always:
      play(kClipChoose);
      select(0);
      break;
    case BalloonWay::Score:
    case BalloonWay::Mission:
      tap_goal_balloon(k, hit);
      break;
    case BalloonWay::Coins:
      tap_coins_balloon(k, hit);
      break;
    case BalloonWay::Videos:
      tap_video_balloon(k, hit);
      break;
    case BalloonWay::Secret:
      tap_secret_balloon(k);
      break;
  }
}

void BallonsManager::tap_goal_balloon(int k, eng::Object* hit) {
  const BalloonRule& r = kBalloons[static_cast<size_t>(k)];
  // With 12 games counted for BallonHeart the panel's text ends in 12/30; for a score balloon with
  // a best of 20 it ends in plain 20. This test comes before any look at ownership, so choosing an
  // owned balloon again passes through it too.
  if (!goal_reached(k)) {
    play(kClipRefusal);
    // A score goal says how far the best got; a mission its progress with its unit.
    const std::string progress = std::to_string(counter_value(k));
    open_panel(missions_text(r.refusal) + progress +
               (r.way == BalloonWay::Mission ? std::string(r.suffix) : std::string()));
    return;
  }
  // Must run before mark_owned: it tells a first claim from a later choice by the owned flag, and
  // otherwise the unlock sound and the drop in the notice counts would be lost.
  claim_sound(k);
  // A claimed score balloon's tag goes blank.
  if (r.way == BalloonWay::Score && k < static_cast<int>(BallonForScorePrice.size()))
    if (eng::ui::Text* t = BallonForScorePrice[static_cast<size_t>(k)].get()) t->text.clear();
  select(k);
  paint(hit, k);
  mark_owned(k);
}

// The row's need is the price here. Having exactly that much is enough: 93 coins buy BallonGamepad
// and leave 0, while 92 open the panel. An owned balloon is only chosen again and costs nothing.
void BallonsManager::tap_coins_balloon(int k, eng::Object* hit) {
  const BalloonRule& r = kBalloons[static_cast<size_t>(k)];
  if (owned(k)) {
    play(kClipChoose);
    select(k);
  } else if (MoneyScript::intCristals < r.need) {
    play(kClipRefusal);
    open_panel_urging_coins();
  } else {
    play(kClipUnlock);
    show(forCristalPrices[static_cast<size_t>(k - 14)], false);
    select(k);
    paint(hit, k);
    mark_owned(k);
    MoneyScript::intCristals -= r.need;
    keys::save(keys::intCristals, MoneyScript::intCristals);
  }
}

void BallonsManager::tap_video_balloon(int k, eng::Object* hit) {
  const BalloonRule& r = kBalloons[static_cast<size_t>(k)];
  if (owned(k)) {
    play(kClipChoose);
    select(k);
  } else if (video_count(k) < r.need) {
    offer_video(missions_text(r.refusal), r.reward);
  } else {
    play(kClipUnlock);
    select(k);
    paint(hit, k);
    mark_owned(k);
    // Once the balloon is owned, show_get_labels no longer turns this label on, so hiding it once
    // is enough.
    show(k == 18 ? GetClockText : GetCloudText, false);
  }
}

void BallonsManager::tap_secret_balloon(int k) {
  const BalloonRule& r = kBalloons[static_cast<size_t>(k)];
  if (owned(k)) {
    play(kClipChoose);
    select(k);
    return;
  }
  const size_t j = static_cast<size_t>(k - 20);
  const bool videos = video_count(k) >= r.need;
  const bool coins = MoneyScript::intCristals >= r.price;
  // For balloon 20, with 8 videos and 60 coins needed: 8 and 60 claim it, 8 and 59 only urge the
  // player to get coins, 3 and 60 offer a video, and 3 and 59 offer a video while urging coins as
  // well. The videos are not used up by the claim; the coins are.
  if (videos && coins) {
    play(kClipUnlock);
    show(secretBlackBalls[j], false);
    show(secretBallsPrices[j], false);
    if (eng::Object* b = ballon(k)) b->set_active(true);
    select(k);
    // Coloured through its number, because the object that was tapped may be the silhouette just
    // hidden.
    set_material_color(ballon(k), kOwnedWhite);
    mark_owned(k);
    MoneyScript::intCristals -= r.price;
    keys::save(keys::intCristals, MoneyScript::intCristals);
  } else if (videos) {
    open_panel_urging_coins();
  } else if (!coins) {
    if (eng::ui::Text* t = MissionsText.get()) t->text = missions_text(k == 20 ? 19 : 20);
    AddsManagerr::RewardName = r.reward;
    show(MissionsPanel, true);
    play_get_coins_animation();
    VideoReward = true;
  } else {
    offer_video(missions_text(k == 20 ? 22 : 21), r.reward);
  }
}

// ---------------------------------------------------------------------------------------
// Actions

void BallonsManager::play(int clip) {
  eng::AudioSource* s = touchAudio.get();
  // A missing source or clip means silence, not an error. There is one source for all clips, so
  // each sound sets its own before playing.
  const eng::ClipRef& c = clips[static_cast<size_t>(clip)];
  if (!s || !c) return;
  s->clip = c;
  s->play();
}

// Does not check ownership; the tap methods call it only for a balloon that is owned or is being
// claimed in the same tap.
void BallonsManager::select(int k) {
  ballNum = k;
  keys::save(keys::ballNum, k);
}

void BallonsManager::paint(eng::Object* o, int k) {
  set_material_color(o, kBalloons[static_cast<size_t>(k)].owned);
}

void BallonsManager::mark_owned(int k) {
  // Without this the write below could reach into an empty list. For balloon 0 owned answers
  // before loading anything, so this method is only for numbers from 1 up, as its callers pass.
  owned(k);  // loads the flags if they are not yet
  bought[static_cast<size_t>(k)] = 1;
  eng::store().set_int(keys::boughtBalloon(k), 1);
}

void BallonsManager::claim_sound(int k) {
  if (!owned(k)) {
    play(kClipUnlock);
    // These are the counts of new things the player has not yet claimed, so each balloon may lower
    // them only once, on its first claim.
    UnlockedInfromation::newThings -= 1;
    UnlockedInfromation::newBalloons -= 1;
  } else {
    play(kClipChoose);
  }
}

void BallonsManager::open_panel(const std::string& text) {
  if (eng::ui::Text* t = MissionsText.get()) t->text = text;
  show(MissionsPanel, true);
  stop_get_coins_animation();
}

void BallonsManager::open_panel_urging_coins() {
  if (eng::ui::Text* t = MissionsText.get()) t->text = missions_text(13);
  show(MissionsPanel, true);
  play_get_coins_animation();
}

// The reward name has to be set here because WatchVideoBalloons asks for a video without naming
// one. VideoReward makes show_panel_buttons put up the watch button or the wait text in place of
// the YUPBut.
void BallonsManager::offer_video(const std::string& text, const char* reward) {
  if (eng::ui::Text* t = MissionsText.get()) t->text = text;
  AddsManagerr::RewardName = reward;
  show(MissionsPanel, true);
  VideoReward = true;
}

void BallonsManager::play_get_coins_animation() {
  if (eng::Object* b = GetCoinsForVideoBut.get())
    if (auto* a = b->get<eng::Animation>()) a->play();
}

void BallonsManager::stop_get_coins_animation() {
  if (eng::Object* b = GetCoinsForVideoBut.get()) {
    if (auto* a = b->get<eng::Animation>()) a->stop();
    // Stopping an animation partway can leave the button at an in-between size, so its normal
    // scale is put back.
    b->set_local_scale({1, 1, 1});
  }
}

// ---------------------------------------------------------------------------------------
// The information panel's buttons

void BallonsManager::YUPButton() {
  play(kClipChoose);
  show(MissionsPanel, false);
  if (eng::ui::Text* t = MissionsText.get()) t->text.clear();
  // If this stayed set, the next plain refusal would open with the video buttons instead of the
  // YUPBut.
  VideoReward = false;
  stop_get_coins_animation();
}

void BallonsManager::WatchVideoBalloons() {
  eng::ads().show(eng::AdType::RewardedVideo);
  // The panel is closed below and show_panel_buttons only acts while it is open, so its buttons
  // are put back by hand, ready for the next plain message. The reward itself comes later, through
  // AddsManagerr, if the video is watched to the end.
  VideoReward = false;
  show(YUPBut, true);
  show(waitText, false);
  if (eng::ui::Text* t = MissionsText.get()) t->text.clear();
  show(watchVideoButton, false);
  show(MissionsPanel, false);
}
