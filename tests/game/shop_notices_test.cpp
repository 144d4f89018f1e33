// The new-unlock notices: shown once each on the return to the menu, highest first, and the
// "new" badges on the shop button and the balloons tab until every available balloon is
// claimed.
#include <string>

#include "game/lang/LangsInMenu.h"
#include "game/lang/MyLangSystem.h"
#include "shop_fixture.h"

namespace {

using Notices = ShopScene;

// Expected text of notice n in language lang. The shared langNum is switched for the call and then
// put back, so the scene under test keeps its own language. n is one below the balloon's number:
// balloon 12 has text 11.
std::string unlocked(int lang, int n) {
  const int was = MyLangSystem::langNum;
  MyLangSystem::langNum = lang;
  std::string t = LangsInMenu::Unlocked(n);
  MyLangSystem::langNum = was;
  return t;
}

std::string notice_text() {
  eng::Object* o = eng::engine().find("informText");
  return o ? o->get<eng::ui::Text>()->text : "";
}

// A best score of 80 passes the goals of balloons 1 to 4 at 45, 55, 75 and 30 points. Highest
// first means the balloon number, not the score, so the 30-point notice of balloon 4 leads.
TEST_F(Notices, ABestScoreOf80ShowsFourNoticesHighestFirstOncePerBalloon) {
  eng::store().set_int("maxScore", 80);
  eng::store().set_int("langNum", 1);
  open(false, "instant", true);
  EXPECT_EQ(UnlockedInfromation::newThings, 4);
  EXPECT_EQ(UnlockedInfromation::newBalloons, 4);
  EXPECT_TRUE(shown("NewThingsBadge"));
  // The notices of 30, 75, 55 and 45 points, one per press.
  for (int k : {4, 3, 2, 1}) {
    ASSERT_TRUE(shown("UnlockPanel")) << k;
    EXPECT_EQ(notice_text(), unlocked(1, k - 1));
    click("GotIt");
    EXPECT_EQ(saved("isNewInformation[" + std::to_string(k) + "]"), 1);
  }
  EXPECT_FALSE(shown("UnlockPanel"));
  EXPECT_EQ(saved("isNewInformation[5]"), 0);

  // The next visit shows none; the badges stay while the balloons wait in the shop.
  game::reset_app({});
  // The reset emptied the store, so the score and the four read marks have to be written again
  // before open, whose start reads them.
  eng::store().set_int("maxScore", 80);
  for (int k = 1; k <= 4; ++k)
    eng::store().set_int("isNewInformation[" + std::to_string(k) + "]", 1);
  open(false, "instant", true);
  EXPECT_FALSE(shown("UnlockPanel"));
  // The counters follow unclaimed balloons, not unread notices: all four notices are read, yet 4
  // remain.
  EXPECT_EQ(UnlockedInfromation::newThings, 4);
  EXPECT_TRUE(shown("NewThingsBadge"));
  // open left the shop closed; its panel has to be on before the tab's badge can be found and the
  // balloons tapped.
  frame->set_active(true);
  run(1);
  EXPECT_TRUE(shown("NewBalloonsBadge"));
  for (const char* b : {"BallonEggplant", "Ball2", "Ball3"}) {
    tap(b);
    EXPECT_TRUE(shown("NewBalloonsBadge")) << b;
  }
  // The fourth and last claim takes both counters to 0 and both badges away.
  tap("BallonPing");
  run(1);
  EXPECT_EQ(UnlockedInfromation::newThings, 0);
  EXPECT_EQ(UnlockedInfromation::newBalloons, 0);
  EXPECT_FALSE(shown("NewBalloonsBadge"));
  EXPECT_FALSE(shown("NewThingsBadge"));
}

TEST_F(Notices, AClaimBeforeTheNoticeLowersTheCountersButLeavesTheNoticePending) {
  eng::store().set_int("YSFCountTotal", 30);
  open(false, "instant", true);
  EXPECT_TRUE(shown("UnlockPanel"));
  EXPECT_EQ(UnlockedInfromation::newThings, 1);
  // This goes straight to the manager while the notice is open and the shop closed. The counters
  // drop within the call, before another frame runs.
  m().tap_object("BallonLight");
  EXPECT_EQ(saved("bought[12]"), 1);
  EXPECT_EQ(UnlockedInfromation::newThings, 0);
  EXPECT_EQ(UnlockedInfromation::newBalloons, 0);
  run(1);
  EXPECT_FALSE(shown("NewThingsBadge"));
  // Back in the menu later: the notice still comes, the badges do not.
  game::reset_app({});
  eng::store().set_int("YSFCountTotal", 30);
  // Claimed, but with no isNewInformation[12] mark: the claim settles the badge, the mark settles
  // the notice.
  eng::store().set_int("bought[12]", 1);
  open(false, "instant", true);
  EXPECT_TRUE(shown("UnlockPanel"));
  EXPECT_EQ(notice_text(), unlocked(MyLangSystem::langNum, 11));
  EXPECT_EQ(UnlockedInfromation::newThings, 0);
  EXPECT_FALSE(shown("NewThingsBadge"));
}

TEST_F(Notices, EachGoalMakesItsNoticePendingAtItsBoundaryOnly) {
  const struct {
    const char* key;
    int need;
    int k;
  } kGoals[] = {
      {"maxScore", 30, 4},
      {"playedCount", 30, 6},
      {"KilledByNeedleTotal", 12, 7},
      {"KilledByFireballTotal", 50, 8},
      {"KilledByBirdTotal", 15, 9},
      {"KilledBirdCountTotal", 50, 10},
      {"KilledBirdMaxCountInOneGame", 20, 11},
      {"YSFCountTotal", 30, 12},
      {"YSFCountInOneGame", 10, 13},
  };
  for (const auto& g : kGoals) {
    SCOPED_TRACE(g.key);
    // One below the goal, then the goal itself: a needle total of 11 shows nothing, 12 brings the
    // notice. Each value starts from an emptied store, so one goal cannot add to the next one's
    // count.
    for (int v : {g.need - 1, g.need}) {
      game::reset_app({});
      eng::store().set_int(g.key, v);
      eng::store().set_int("langNum", 1);
      open(false, "instant", true);
      const bool due = v >= g.need;
      EXPECT_EQ(shown("UnlockPanel"), due) << v;
      EXPECT_EQ(UnlockedInfromation::newThings, due ? 1 : 0);
      EXPECT_EQ(shown("NewThingsBadge"), due);
      if (due) {
        EXPECT_EQ(notice_text(), unlocked(1, g.k - 1));
      }
    }
  }
}

TEST_F(Notices, ATextInAnotherLanguageAcknowledgesNothingAndComesBackInTheNewOne) {
  eng::store().set_int("YSFCountInOneGame", 10);
  eng::store().set_int("langNum", 1);
  open(false, "instant", true);
  EXPECT_EQ(notice_text(), unlocked(1, 12));
  // Only the shared value changes, while the text on screen is still in language 1. The first
  // press therefore saves no mark and brings the notice back in language 0; the second press
  // acknowledges it.
  MyLangSystem::langNum = 0;  // switched while the notice was open
  click("GotIt");
  EXPECT_EQ(saved("isNewInformation[13]"), 0);
  EXPECT_TRUE(shown("UnlockPanel"));
  EXPECT_EQ(notice_text(), unlocked(0, 12));
  click("GotIt");
  EXPECT_EQ(saved("isNewInformation[13]"), 1);
  EXPECT_FALSE(shown("UnlockPanel"));
}

}  // namespace
