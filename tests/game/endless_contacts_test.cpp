// Balloon contacts in the running endless scene: the fire grace and its bar, what bursts
// the balloon and what its two protections change, the bonus pickups, and coins.
#include <cmath>
#include <string>

#include "engine/ui/image.h"
#include "engine/ui/rect.h"
#include "engine/ui/text.h"
#include "game/endless/BonusesScripts.h"
#include "game/endless/CristalScript.h"
#include "game/endless/GameContinue.h"
#include "game/endless/TasksInfinityMode.h"
#include "game/hazards/NeedleEjection.h"
#include "game/lang/MyLangSystem.h"
#include "game/menu/MoneyScript.h"
#include "game/state/saved_keys.h"
#include "tests/game/endless_play_fixture.h"

using eng::Object;
using eng::Vec3;

namespace {

eng::ui::Image* health() { return EndlessPlayTest::contact()->healthLine.get(); }
// The warning is found by position, as the second child of the bar's object, so reordering those
// children breaks this.
bool danger_shown() { return health()->object()->child(1)->active_self(); }

/// A row fireball with its flames put out, so only its trigger acts.
Object* fireball_at(Vec3 p, const eng::ObjectRef& tmpl) {
  // The flames can burst the balloon on their own, as the "flames" cause in meet() shows, and
  // would blur the timing of the trigger.
  Object* f = EndlessPlayTest::copy(tmpl, p);
  f->find_child("Fire")->set_active(false);
  return f;
}

// ---------------------------------------------------------------------------------------
// Fire grace

class EndlessFire : public EndlessPlayTest {};

TEST_F(EndlessFire, GraceOfFiftyFiveHundredthsThenTheBurst) {
  // 25 frames of 1/45 s are the first to reach 0.55 s.
  struct Case {
    int frames_inside;
    bool bursts;
  };
  // The middle rows sit on either side of the limit: 24 frames are 0.533 s and 25 are 0.556 s.
  const Case cases[] = {{1, false}, {12, false}, {24, false}, {25, true}, {40, true}};
  for (const Case& c : cases) {
    open();
    quiet();
    hold_ball(clear_spot());
    run(1);
    Object* f = fireball_at(ball()->position(), spawner()->FireBallTemplate);
    // Stops at the burst, so the 40-frame row really ends at the same frame as the 25-frame one.
    for (int i = 0; i < c.frames_inside && !burst(); ++i) run(1);
    EXPECT_EQ(burst(), c.bursts) << c.frames_inside << " frames inside";
    EXPECT_EQ(keys::load(keys::KilledByFireballTotal), c.bursts ? 1 : 0) << c.frames_inside;
    EXPECT_EQ(TasksInfinityMode::KilledByFireballTotal, c.bursts ? 1 : 0);
    if (!c.bursts) {
      // Switching the fireball off counts as leaving it, and at once: the next check passes
      // without a frame in between.
      f->set_active(false);  // out of the fire
      EXPECT_FALSE(BallContact::LoseTimerGO);
      run_seconds(2);
      EXPECT_FALSE(burst()) << "leaving in time costs nothing";
    }
  }
}

TEST_F(EndlessFire, TheBarDrainsInsideWarnsBelowHalfAndRefillsAtOnePerSecond) {
  open();
  quiet();
  hold_ball(clear_spot());
  run(1);
  EXPECT_FLOAT_EQ(health()->fill_amount, 1);
  Object* f = fireball_at(ball()->position(), spawner()->FireBallTemplate);
  run(12);
  const float dt = static_cast<float>(kDt);
  // 1.8181 is about 1 / 0.55, so a full bar lasts as long as the grace. After 12 frames the bar
  // stands at 1 - 0.485 = 0.515, just above the warning level; after 14 it is at 0.434.
  EXPECT_NEAR(health()->fill_amount, 1 - 12 * dt * 1.8181f, 1e-3f);
  EXPECT_FALSE(danger_shown());
  run(2);  // below one half now
  EXPECT_TRUE(danger_shown());
  const float low = health()->fill_amount;
  f->set_active(false);
  EXPECT_FALSE(danger_shown()) << "leaving hides the warning at once";
  run(9);
  EXPECT_NEAR(health()->fill_amount, low + 9 * dt, 1e-3f);
  run_seconds(1);
  EXPECT_FLOAT_EQ(health()->fill_amount, 1) << "never above full";
}

TEST_F(EndlessFire, ALowBarDoesNotShortenTheGrace) {
  open();
  quiet();
  hold_ball(clear_spot());
  run(1);
  Object* f = fireball_at(ball()->position(), spawner()->FireBallTemplate);
  // 22 frames take the bar down to about 0.11, three short of the burst. The two frames outside
  // refill 0.044, which leaves about 0.16.
  run(22);
  f->set_active(false);
  run(2);
  ASSERT_LT(health()->fill_amount, 0.2f);
  f->set_active(true);  // back in with a nearly empty bar
  // The grace starts again from zero on entering, so it takes the full 25 frames once more,
  // although the bar runs out after about four.
  run(24);
  EXPECT_FALSE(burst()) << "the bar is empty but the grace is not over";
  EXPECT_LE(health()->fill_amount, 0);
  run(1);
  EXPECT_TRUE(burst());
}

TEST_F(EndlessFire, LeavingAnyFireballEndsTheGraceEvenInsideAnother) {
  open();
  quiet();
  hold_ball(clear_spot());
  run(1);
  Object* a = fireball_at(ball()->position(), spawner()->FireBallTemplate);
  // The small shift keeps the balloon inside both fireballs at once.
  Object* b = fireball_at(ball()->position() + Vec3{0.3f, 0, 0}, spawner()->FireBallTemplate);
  run(10);
  ASSERT_TRUE(BallContact::LoseTimerGO);
  a->set_active(false);
  EXPECT_FALSE(BallContact::LoseTimerGO);
  EXPECT_FLOAT_EQ(contact()->fire_grace_time(), 0);
  // Staying inside the second fireball starts no new grace; a grace starts on entering. Two
  // seconds would be well over the limit.
  run_seconds(2);
  EXPECT_FALSE(burst()) << "still inside the other, with no grace running";
  (void)b;
}

// ---------------------------------------------------------------------------------------
// What bursts the balloon, and protection

class EndlessBurst : public EndlessPlayTest {};

enum class Guard { None, Armor, FireballKill };

// Sets both flags every time, so a guard from an earlier case never combines with the new one and
// None clears both.
void protect(Guard g) {
  GameContinue::armor = g == Guard::Armor;
  BallContact::fireballsKill = g == Guard::FireballKill;
}

// Makes the hazard meet the held balloon; returns how long to wait for the burst.
double meet(const std::string& cause) {
  // The balloon must already be held in place, since every hazard is placed relative to where it
  // is now.
  auto* sp = EndlessPlayTest::spawner();
  const Vec3 at = EndlessPlayTest::ball()->position();
  if (cause == "needle") {
    auto* gun = sp->NeedleGunTemplate->get<NeedleEjection>();
    Object* n = EndlessPlayTest::copy(gun->needleTemplate, at + Vec3{0, 0.62f, 0});
    n->set_active(true);  // its tip right on the balloon
  } else if (cause == "bird") {
    EndlessPlayTest::copy(sp->BirdTemplate, at);
  } else if (cause == "saw") {
    EndlessPlayTest::copy(sp->SawTemplate, at);
  } else if (cause == "fireball") {
    fireball_at(at, sp->FireBallTemplate);
  } else if (cause == "lightning") {
    // The cloud stands to the side and above, so it is the lightning that has to reach the
    // balloon, and this takes longer than a touch.
    EndlessPlayTest::copy(sp->CloudTemplates[0], at + Vec3{-3, 7, 0});
    return 3;
  } else if (cause == "flames") {
    // Just below: its trigger does not reach the balloon, its flames do.
    EndlessPlayTest::copy(sp->FireBallTemplate, at - Vec3{0, 2.0f, 0});
    return 8;
  }
  // Enough for the causes that act on touch and also for the fireball, whose grace runs for 0.55 s
  // first.
  return 1.5;
}

TEST_F(EndlessBurst, EachCauseBurstsUnlessProtectedAndRaisesItsOwnCounter) {
  struct Case {
    std::string cause;
    const char* counter;  // saved key raised by the burst, or null
  };
  const Case cases[] = {{"needle", "KilledByNeedleTotal"},
                        {"bird", "KilledByBirdTotal"},
                        {"fireball", "KilledByFireballTotal"},
                        {"saw", nullptr},
                        {"lightning", nullptr},
                        {"flames", nullptr}};
  // All three counters are read after each case, so a burst that raises the wrong one fails as
  // well.
  const char* all[] = {"KilledByNeedleTotal", "KilledByBirdTotal", "KilledByFireballTotal"};
  for (const Case& c : cases)
    for (Guard g : {Guard::None, Guard::Armor, Guard::FireballKill}) {
      open();
      quiet();
      hold_ball(clear_spot());
      run(1);
      protect(g);
      const double wait = meet(c.cause);
      for (int f = 0; f < static_cast<int>(wait * 45) && !burst(); ++f) {
        // The flag was set directly, without a pickup, so it is renewed before each frame to cover
        // the whole wait, which is up to 360 frames for the flames.
        if (g == Guard::FireballKill) BallContact::fireballsKill = true;
        run(1);
      }
      const bool expect = g == Guard::None;
      EXPECT_EQ(burst(), expect) << c.cause << " guard " << static_cast<int>(g);
      // The conditions before the question mark form one test, and the null check comes before the
      // comparison, so causes without a counter expect 0 for every key.
      for (const char* k : all)
        EXPECT_EQ(eng::store().get_int(k),
                  expect && c.counter && std::string(k) == c.counter ? 1 : 0)
            << c.cause << " " << k;
    }
}

TEST_F(EndlessBurst, TwoStrikesInOneStepBurstOnceAndCountOnce) {
  open();
  quiet();
  hold_ball(clear_spot());
  run(1);
  meet("needle");
  meet("bird");
  run(2);
  ASSERT_TRUE(burst());
  // Either hazard may be the one that counts; only the sum is fixed.
  const int counted = keys::load(keys::KilledByNeedleTotal) + keys::load(keys::KilledByBirdTotal);
  EXPECT_EQ(counted, 1);
  EXPECT_EQ(named("BallEmissionParticle(Clone)").size(), 1u) << "one burst effect";
}

TEST_F(EndlessBurst, ABurstInsideAFireballEndsItsGraceSoAContinueIsSafe) {
  open();
  quiet();
  hold_ball(clear_spot());
  run(1);
  fireball_at(ball()->position(), spawner()->FireBallTemplate);
  run(10);
  ASSERT_TRUE(BallContact::LoseTimerGO);
  // Ten frames are 0.22 s, so the grace is still running when the saw strikes and cannot be what
  // burst the balloon.
  meet("saw");  // burst by a saw in the middle of the grace
  run(2);
  ASSERT_TRUE(burst());
  EXPECT_FALSE(BallContact::LoseTimerGO);
  EXPECT_FALSE(danger_shown());
  run_seconds(3);  // the loss panel comes up
  Object* panel = eng::engine().find("LosePanel");
  ASSERT_NE(panel, nullptr);
  panel->get<GameContinue>()->ContinueGame();
  run_seconds(1);
  EXPECT_FALSE(LoseScript::lose) << "no leftover grace bursts the armoured balloon";
  EXPECT_TRUE(ball()->active_in_hierarchy());
}

TEST_F(EndlessBurst, TheBurstKeepsRecordsOnlyWhenBeaten) {
  struct Case {
    int saved_best, run_score;
    int saved_birds, run_birds;
    int saved_speed, run_speed;
    int expect_best, expect_birds, expect_speed;
  };
  // The first row beats nothing, the second beats all three records, and the third checks that
  // zeros stay zeros.
  const Case cases[] = {
      {5, 3, 2, 1, 4, 0, 5, 2, 4},
      {5, 8, 2, 3, 4, 6, 8, 3, 6},
      {0, 0, 0, 0, 0, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    // The saves are written through the function given to open(), so they are in place when the
    // scene loads its records.
    open([&] {
      keys::save(keys::maxScore, c.saved_best);
      keys::save(keys::KilledBirdMaxCountInOneGame, c.saved_birds);
      keys::save(keys::YSFCountInOneGame, c.saved_speed);
      keys::save(keys::YSFCountTotal, 10);
    });
    quiet();
    EXPECT_EQ(Score::maxScore, c.saved_best) << "loaded when the scene starts";
    hold_ball(clear_spot());
    run(1);
    Score::score = c.run_score;
    TasksInfinityMode::KilledBirdMaxCountInOneGame = c.run_birds;
    TasksInfinityMode::YSFCountInOneGame = c.run_speed;
    // Unlike the three records, the total is saved after every burst: the first row keeps 10
    // because its run added nothing, the second ends at 16.
    TasksInfinityMode::YSFCountTotal = 10 + c.run_speed;
    meet("saw");
    run(2);
    ASSERT_TRUE(burst());
    EXPECT_EQ(keys::load(keys::maxScore), c.expect_best);
    EXPECT_EQ(Score::maxScore, c.expect_best);
    EXPECT_EQ(keys::load(keys::KilledBirdMaxCountInOneGame), c.expect_birds);
    EXPECT_EQ(keys::load(keys::YSFCountInOneGame), c.expect_speed);
    EXPECT_EQ(keys::load(keys::YSFCountTotal), 10 + c.run_speed);
  }
}

TEST_F(EndlessBurst, AfterTheBurstTheSpawnerStopsAndTheScoreHidesLater) {
  open();
  // quiet() is not called here, because the spawner itself is being studied: it has to stop on
  // account of the burst.
  hold_ball(clear_spot());
  run(1);
  meet("saw");
  run(2);
  ASSERT_TRUE(burst());
  EXPECT_FLOAT_EQ(health()->fill_amount, 0);
  const size_t rows = spawner()->FireBalls.size();
  int made = 0;
  // Remembers every object present just after the burst, so that leftovers of the run are not
  // taken for new spawns below.
  std::vector<eng::ObjectRef> before;
  eng::engine().for_each_object([&](Object* o) { before.push_back(o->ref()); });
  for (int f = 0; f < 45 * 60; ++f) {
    run(1);
    // The frame index is cut to 112, so this looks after 113 frames, about 2.5 s; the later check
    // at index 119 looks after 120 frames, about 2.67 s.
    if (f == static_cast<int>(2.5 * 45)) {
      EXPECT_NE(eng::engine().find("Score"), nullptr) << "still shown at 2.5 s";
    }
    if (f == static_cast<int>(2.65 * 45)) {
      EXPECT_EQ(eng::engine().find("Score"), nullptr) << "hidden at 2.6 s";
    }
  }
  for (const char* n : {"NeedleGun(Clone)", "Bird(Clone)", "Cristal(Clone)", "ThunderCloud1(Clone)",
                        "BlackWall1(Clone)", "FireBall(Clone)", "FireBall2(Clone)"})
    for (Object* o : named(n)) {
      bool old = false;
      for (const auto& r : before) old = old || r == o->ref();
      made += old ? 0 : 1;
    }
  EXPECT_EQ(made, 0) << "nothing new for a minute";
  EXPECT_EQ(spawner()->FireBalls.size(), rows);
  EXPECT_FLOAT_EQ(health()->fill_amount, 0) << "no refill while lost";
}

// ---------------------------------------------------------------------------------------
// Protection against fireballs

class EndlessProtection : public EndlessPlayTest {};

TEST_F(EndlessProtection, ListedRowsOnlyFlashAndOtherFireballsAreDestroyed) {
  struct Case {
    Guard guard;
    const char* fireball;  // template
    bool destroyed;
  };
  // Which fireball it is decides the outcome, not which protection: both guards give the same
  // result for each template.
  const Case cases[] = {
      {Guard::Armor, "FireBall", false},        {Guard::Armor, "FireBall2", true},
      {Guard::Armor, "FireBall3", true},        {Guard::FireballKill, "FireBall", false},
      {Guard::FireballKill, "FireBall2", true}, {Guard::FireballKill, "FireBall3", true}};
  for (const Case& c : cases) {
    open();
    quiet();
    hold_ball(clear_spot());
    run(1);
    protect(c.guard);
    auto* sp = spawner();
    const eng::ObjectRef& t = std::string(c.fireball) == "FireBall"    ? sp->FireBallTemplate
                              : std::string(c.fireball) == "FireBall2" ? sp->FireBall2Template
                                                                       : sp->FireBall3Template;
    // A reference rather than a pointer, because it turns false once the object is destroyed and
    // can still be tested then.
    eng::ObjectRef f = fireball_at(ball()->position(), t);
    run(2);
    EXPECT_EQ(!f, c.destroyed) << c.fireball;
    // The flash is the same effect as that of a real burst, so its presence alone does not mean
    // that the balloon is lost.
    EXPECT_EQ(named("BallEmissionParticle(Clone)").size(), 1u) << "a flash either way";
    EXPECT_FALSE(BallContact::LoseTimerGO);
    // Longer than the 0.55 s grace, so a row fireball that stayed in place would have burst an
    // unprotected balloon by now.
    run_seconds(1);
    EXPECT_FALSE(burst());
  }
}

// ---------------------------------------------------------------------------------------
// Bonus pickups

class EndlessBonus : public EndlessPlayTest {};

// SpawnBonuses sits on the main camera and holds both templates. The copy is made directly,
// without waiting for the drop clock.
Object* bonus_at(bool kick, Vec3 p) {
  auto* b = EndlessPlayTest::main_camera()->get<SpawnBonuses>();
  return EndlessPlayTest::copy(kick ? b->BallKickBonTemplate : b->FireballKillBonTemplate, p);
}
float armor_width() {
  return EndlessPlayTest::contact()->armorLine->get_component<eng::ui::UIRect>()->width();
}

TEST_F(EndlessBonus, FireballKillBonusProtectsForSixteenSecondsAndEndsArmour) {
  for (bool during_armour : {false, true}) {
    open([] { MyLangSystem::langNum = 1; });
    quiet();
    hold_ball(clear_spot());
    run(1);
    GameContinue::armor = during_armour;
    eng::ObjectRef pickup = bonus_at(false, ball()->position());
    run(1);
    EXPECT_FALSE(pickup) << "taken";
    EXPECT_TRUE(BallContact::fireballsKill);
    EXPECT_FALSE(GameContinue::armor) << "the bonus replaces the armour";
    EXPECT_TRUE(contact()->armorPanel->active_self());
    EXPECT_EQ(contact()->bonText->text, "You got an armor!!!");
    run_seconds(2.05);
    EXPECT_EQ(contact()->bonText->text, "") << "the message clears after 2 s";
    run_seconds(8 - 2.05);
    // 67.5 is 1080 / 16, so the line shrinks evenly and reaches zero as the bonus ends; at 8 s it
    // is half, 540.
    EXPECT_NEAR(armor_width(), 1080 - 67.5f * contact()->bonus_time(), 2);
    EXPECT_NEAR(armor_width(), 540, 5);
    // This brings the total to about 15.9 s, and the 0.2 s below to 16.1, on either side of the
    // end.
    run_seconds(7.9);
    EXPECT_TRUE(BallContact::fireballsKill);
    run_seconds(0.2);
    EXPECT_FALSE(BallContact::fireballsKill) << "over after 16 s";
    EXPECT_FALSE(contact()->armorPanel->active_self());
  }
}

TEST_F(EndlessBonus, TakingItAgainWhileActiveDoesNotLengthenIt) {
  open();
  quiet();
  hold_ball(clear_spot());
  run(1);
  bonus_at(false, ball()->position());
  run(1);
  run_seconds(10);
  bonus_at(false, ball()->position());
  run(1);
  EXPECT_TRUE(BallContact::fireballsKill);
  // About 16.1 s after the first pickup but only 6.1 after the second; a restarted clock would
  // still have some ten seconds to go.
  run_seconds(6.1);
  EXPECT_FALSE(BallContact::fireballsKill) << "still ends 16 s after the first";
}

TEST_F(EndlessBonus, TheBonusEndsAFireGraceAndProtectsFromThen) {
  open();
  quiet();
  hold_ball(clear_spot());
  run(1);
  fireball_at(ball()->position(), spawner()->FireBallTemplate);
  // After 15 frames the bar is at about 0.39, so the warning is already showing, yet ten frames of
  // grace are left.
  run(15);
  ASSERT_TRUE(BallContact::LoseTimerGO);
  ASSERT_TRUE(danger_shown());
  bonus_at(false, ball()->position());
  run(1);
  EXPECT_FALSE(BallContact::LoseTimerGO);
  EXPECT_FALSE(danger_shown());
  // This kind of fireball is not destroyed by the protection, so the balloon stays inside it well
  // beyond one grace.
  run_seconds(3);
  EXPECT_FALSE(burst());
}

TEST_F(EndlessBonus, KickBonusIsKeptForALaterRun) {
  for (int held : {0, 4}) {
    open([&] {
      MyLangSystem::langNum = 0;
      // With 0 nothing is written, so that case also covers a player who has no saved count yet.
      if (held) keys::save(keys::BallKickBonusCount, held);
    });
    quiet();
    EXPECT_EQ(BonusesScripts::BallKickBonusCount, held) << "loaded when the scene starts";
    hold_ball(clear_spot());
    run(1);
    eng::ObjectRef pickup = bonus_at(true, ball()->position());
    run(1);
    EXPECT_FALSE(pickup);
    EXPECT_EQ(BonusesScripts::BallKickBonusCount, held + 1);
    EXPECT_EQ(keys::load(keys::BallKickBonusCount), held + 1) << "saved at once";
    EXPECT_EQ(contact()->bonText->text, "Вы получили бонус!!!");
    EXPECT_FALSE(BallContact::fireballsKill);
  }
}

TEST_F(EndlessBonus, PickupsComeOnTheirClockAboveTheCamera) {
  open_seeded(3);
  std::vector<double> times;
  std::vector<eng::ObjectRef> known;
  for (int f = 0; f < 45 * 130; ++f) {
    GameContinue::armor = true;  // this run studies the drops, not the hazards
    // Keeps the balloon in the middle but leaves its height alone, so it goes on climbing and the
    // camera with it.
    hold_ball({0, ball()->position().y, 0});
    BallController::CanMove = 1;
    run(1);
    for (const char* n : {"BallKickBonus(Clone)", "FireballKillBonus(Clone)"})
      for (Object* o : named(n)) {
        bool old = false;
        // A pickup lives for many frames, so it is timed only when first seen.
        for (const auto& k : known) old = old || k == o->ref();
        if (old) continue;
        known.push_back(o->ref());
        times.push_back(eng::engine().time.time);
        EXPECT_LE(std::fabs(o->position().x), 8.5f);
        EXPECT_NEAR(o->position().y, main_camera()->position().y + 15, 0.5f);
      }
  }
  // Even with the longest waits, 29 s each, four drops take 116 s, which fits into the 130 s run.
  ASSERT_GE(times.size(), 4u);
  const double t0 = times[0] - 2 * kDt;  // the scene's first frame
  EXPECT_GE(t0, 18 - 0.05);
  EXPECT_LE(t0, 29 + 0.05);
  for (size_t i = 1; i < times.size(); ++i) {
    // The first drop may come after 18 s, later ones no sooner than 20. The slack of 0.05 s is a
    // little over two frames.
    EXPECT_GE(times[i] - times[i - 1], 20 - 0.05);
    EXPECT_LE(times[i] - times[i - 1], 29 + 0.05);
  }
}

// ---------------------------------------------------------------------------------------
// Coins

class EndlessCoins : public EndlessPlayTest {};

TEST_F(EndlessCoins, DestroyedFireballsSometimesDropACoinThatFliesToTheBalloon) {
  open([] { MoneyScript::intCristals = 20; });
  quiet();
  hold_ball(clear_spot());
  run(1);
  GameContinue::armor = true;
  int drops = 0;
  const int tries = 300;
  for (int i = 0; i < tries; ++i) {
    fireball_at(ball()->position() + Vec3{0.2f, 0.1f, 0}, spawner()->FireBall2Template);
    run(1);
    const size_t coins = named("Cristal(Clone)").size();
    if (coins > 0) {
      ++drops;
      Object* coin = named("Cristal(Clone)")[0];
      auto* cs = coin->get<CristalScript>();
      EXPECT_TRUE(cs->first) << "a dropped coin cannot be collected a second time";
      EXPECT_TRUE(cs->move);
      eng::ObjectRef ref = coin;
      // Waits for this coin to go before the next try, so coins found in a later round are new
      // ones and each drop is counted once.
      for (int f = 0; f < 45 && ref; ++f) run(1);
      EXPECT_FALSE(ref) << "flew to the balloon and vanished";
    }
    run(1);
  }
  // 8 chances in 101.
  EXPECT_GT(drops, tries * 8 / 101 / 3);
  // Integer arithmetic from left to right: 300 * 8 / 101 is 23, so from 8 to 68 drops pass. The
  // wide range allows for chance.
  EXPECT_LT(drops, tries * 8 / 101 * 3);
  EXPECT_EQ(MoneyScript::intCristals, 20 + drops);
  EXPECT_EQ(keys::load(keys::intCristals), 20 + drops);
  EXPECT_EQ(BallContact::CoinsInOneGame, 0) << "not counted as the run's coins";
}

TEST_F(EndlessCoins, ACoinIsCollectedOnceByTheBalloonTheToolOrAPress) {
  for (const std::string how : {"balloon", "tool", "press"}) {
    open();
    quiet();
    hold_ball(clear_spot());
    run(1);
    const Vec3 b = ball()->position();
    // Touching the balloon's side, or well away from it.
    const Vec3 at = how == "balloon" ? b + Vec3{1.2f, 0, 0} : b + Vec3{-5, 4, 0};
    eng::ObjectRef coin = copy(spawner()->CoinTemplate, at);
    // Without gravity the coin stays exactly where it was put until the balloon, the tool or the
    // press reaches it.
    coin->get<eng::Rigidbody>()->set_use_gravity(false);
    run(1);  // on screen for a frame before anything touches it
    if (how == "tool") {
      hub()->instrum->set_position(at);
    } else if (how == "press") {
      // Presses are given in screen coordinates, so the coin's place in the world is converted
      // first.
      const Vec3 s = eng::Camera::main()->world_to_screen_point(at);
      eng::input().push_press(0, {s.x, s.y});
      eng::input().push_release(0, {s.x, s.y});
    }
    run(2);
    // Collecting does not remove the coin at once: it is counted and saved now and then flies to
    // the balloon, which is where it vanishes.
    ASSERT_TRUE(coin) << how;
    auto* cs = coin->get<CristalScript>();
    EXPECT_TRUE(cs->first) << how;
    EXPECT_EQ(BallContact::CoinsInOneGame, 1) << how;
    EXPECT_EQ(keys::load(keys::intCristals), 1) << how;
    EXPECT_TRUE(contact()->tasksInfinityMode->plusCristalsText->object()->active_self()) << how;
    // The first flag is already set, so this second call must not count the coin again.
    cs->GetCoin();  // touched again on its way
    EXPECT_EQ(BallContact::CoinsInOneGame, 1) << how;
    for (int f = 0; f < 90 && coin; ++f) run(1);
    EXPECT_FALSE(coin) << how << ": reached the balloon and vanished";
    EXPECT_FALSE(contact()->tasksInfinityMode->plusCristalsText->object()->active_self()) << how;
  }
}

TEST_F(EndlessCoins, AFallingCoinPressedOnTheWayStillReachesTheBalloon) {
  open();
  quiet();
  hold_ball(clear_spot());
  run(1);
  eng::ObjectRef coin = copy(spawner()->CoinTemplate, ball()->position() + Vec3{-6, 9, 0});
  run_seconds(1.5);  // drifting down at its full speed by now
  ASSERT_TRUE(coin);
  // Makes sure that the coin is really falling when pressed, so its flight has to overcome that
  // speed.
  ASSERT_LT(coin->get<eng::Rigidbody>()->velocity().y, -1);
  const Vec3 s = eng::Camera::main()->world_to_screen_point(coin->position());
  eng::input().push_press(0, {s.x, s.y});
  eng::input().push_release(0, {s.x, s.y});
  run(1);
  ASSERT_TRUE(coin->get<CristalScript>()->first);
  GameContinue::armor = true;
  BallController::CanMove = 1;  // the balloon climbs on meanwhile
  for (int f = 0; f < 45 * 3 && coin; ++f) run(1);
  EXPECT_FALSE(coin) << "it caught up with the climbing balloon";
  EXPECT_EQ(BallContact::CoinsInOneGame, 1);
}

TEST_F(EndlessCoins, ACoinTwentyBelowTheCameraIsRemovedUncollected) {
  struct Case {
    float below;
    bool kept;
  };
  // The limit of 20 lies between the two rows, half a unit from each.
  for (const Case& c : {Case{19.5f, true}, Case{20.5f, false}}) {
    open();
    quiet();
    hold_ball(clear_spot());
    run_seconds(3);  // the camera settles
    const float cam = main_camera()->position().y;
    eng::ObjectRef coin = copy(spawner()->CoinTemplate, {7, cam - c.below, 0});
    // A falling coin would drift past the limit by itself and spoil the row that has to be kept.
    coin->get<eng::Rigidbody>()->set_use_gravity(false);
    run(2);
    EXPECT_EQ(static_cast<bool>(coin), c.kept) << c.below;
    // Holds for both rows: being removed below the camera must not pay out the coin.
    EXPECT_EQ(keys::load(keys::intCristals), 0);
  }
}

}  // namespace
