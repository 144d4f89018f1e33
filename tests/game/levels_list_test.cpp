// The level list's two managers, on buttons laid out as the menu lays them out (star
// images, then the number, the lock and the badge): the unlock state and opened-marks
// loaded from the store, unlocked buttons opened, saved stars drawn, the badge at three,
// and a level whose file was refused kept locked and deaf to presses.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/anim/animation.h"
#include "engine/core/engine.h"
#include "engine/store/store.h"
#include "engine/ui/button.h"
#include "engine/ui/widgets.h"
#include "game/levels/LevelsManager.h"
#include "game/levels/StarsManager.h"
#include "game/scenes/levels/level_files.h"
#include "game/state/reset_app.h"

namespace fs = std::filesystem;
namespace ui = eng::ui;

namespace {

constexpr double kDt = 1.0 / 45;
// The tint that the test itself gives every button. A locked level must still have it after the
// managers have run, which shows that they left it alone.
const eng::Color kLocked = eng::Color::rgba8(150, 160, 190);

class LevelList : public ::testing::Test {
 public:
  void SetUp() override { game::reset_app(); }
  void TearDown() override {
    game::levels::set_levels_dir_override("");
    game::reset_app();
  }

  // Fifteen buttons with three star images each, as the menu builds them (the first one
  // with the open look, the others locked), and the two managers on them.
  void build() {
    // The scope lives until build() returns, so the managers are added and their button lists
    // filled within the same scope.
    eng::Engine::BuildScope scope;
    ui::Canvas* canvas = ui::make_canvas("Menu");
    eng::Object* holder = eng::engine().create_object("LevelListManagers");
    auto* levels = holder->add<LevelsManager>();
    auto* stars = holder->add<StarsManager>();
    // It paints nothing, because the tests only compare sprite references: a star counts as earned
    // when its image holds this one.
    earned = ui::make_sprite("earned", [](eng::Painter&, const eng::Rect&, eng::Color) {});
    stars->starCondition = {nullptr, earned};
    // The order of creation fixes the child indices that the helpers below rely on: 0 to 2 are the
    // stars, 3 the number, 4 the lock and 5 the badge. A new child has to go after these.
    for (int n = 0; n < keys::kLevelCount; ++n) {
      ui::Image* b = ui::make_image(canvas->object(), "LevelBut" + std::to_string(n), {}, kLocked);
      for (int s = 0; s < 3; ++s)
        ui::make_image(b->object(), "Star" + std::to_string(s), {}, {1, 1, 1, 1})
            ->object()
            ->set_active(n == 0);
      ui::make_text(b->object(), "Num", std::to_string(n + 1), {}, 40)
          ->object()
          ->set_active(n == 0);
      ui::make_image(b->object(), "Lock", {}, {1, 1, 1, 1})->object()->set_active(n != 0);
      ui::make_image(b->object(), "Badge", {}, {1, 1, 1, 1})->object()->set_active(false);
      b->object()->add<eng::Animation>()->add_clip("LevelButAnim", 1, eng::WrapMode::Loop);
      b->object()->add<ui::Button>();
      // Both managers receive the same image at the same position, so an index in either list is
      // the level's number counted from zero.
      levels->LevelsImgs.push_back(b);
      stars->LevelsImgs.push_back(b);
      buttons[n] = b;
    }
  }
  void run() { eng::engine().frame(kDt); }
  // Needs the lock hidden and the number shown, so a half-opened button counts as locked. Button 0
  // is built this way, so for it this only shows that nobody closed it.
  bool open(int n) const {
    const eng::Object* b = buttons[n]->object();
    return !b->child(4)->active_self() && b->child(3)->active_self();
  }
  // Counts by sprite and not by visibility, so a star image that is shown but not earned adds
  // nothing.
  int stars_drawn(int n) const {
    int k = 0;
    for (int s = 0; s < 3; ++s)
      k += buttons[n]->object()->child(s)->get<ui::Image>()->sprite == earned;
    return k;
  }
  bool badge(int n) const { return buttons[n]->object()->child(5)->active_self(); }

  ui::Image* buttons[keys::kLevelCount] = {};
  ui::SpriteRef earned;
};

TEST_F(LevelList, AFreshInstallShowsTheFirstLevelPlayableAndTheOthersLocked) {
  build();
  run();
  EXPECT_EQ(LevelsManager::UnlockedLevels, 1) << "absent means one";
  // build() adds the animation without starting it, so its playing here is the managers' doing.
  EXPECT_TRUE(buttons[0]->object()->get<eng::Animation>()->is_playing());
  for (int n = 1; n < keys::kLevelCount; ++n) {
    EXPECT_FALSE(open(n)) << n;
    EXPECT_EQ(buttons[n]->color, kLocked) << n;
    EXPECT_FALSE(buttons[n]->object()->get<eng::Animation>()->is_playing());
  }
  for (int n = 0; n < keys::kLevelCount; ++n) EXPECT_EQ(stars_drawn(n), 0);
  EXPECT_EQ(StarsManager::LevelsStarsCount.size(), static_cast<size_t>(keys::kLevelCount));
  for (int m : LevelsManager::NewLevel) EXPECT_EQ(m, 0);
}

TEST_F(LevelList, UnlockedLevelsOpenWithTheirSavedStarsAndTheBadgeAtThree) {
  // The count includes the first level, so 3 opens the buttons 0, 1 and 2.
  eng::store().set_int("UnlockedLevels", 3);
  eng::store().set_int("LevStars0", 3);
  eng::store().set_int("LevStars1", 2);
  eng::store().set_int("LevStars2", 0);
  eng::store().set_int("LevStars5", 3);  // beyond the unlocked: not drawn
  eng::store().set_int("NewLevel1", 1);
  build();
  run();
  EXPECT_EQ(LevelsManager::UnlockedLevels, 3);
  EXPECT_EQ(LevelsManager::NewLevel[1], 1);
  EXPECT_EQ(LevelsManager::NewLevel[2], 0);
  // Button 0 is left out because it is built open and would prove nothing about the unlocking.
  for (int n : {1, 2}) {
    EXPECT_TRUE(open(n)) << n;
    EXPECT_EQ(buttons[n]->color, LevelsManager::kUnlockedTint) << n;
    EXPECT_TRUE(buttons[n]->object()->get<eng::Animation>()->play_automatically);
  }
  EXPECT_FALSE(open(3));
  EXPECT_EQ(stars_drawn(0), 3);
  EXPECT_EQ(stars_drawn(1), 2);
  EXPECT_EQ(stars_drawn(2), 0);
  EXPECT_EQ(stars_drawn(5), 0);
  EXPECT_TRUE(badge(0));
  EXPECT_FALSE(badge(1));
  EXPECT_FALSE(badge(5));
  // Loading covers locked levels too, and only the drawing stops at the unlocked ones: level 5 has
  // three stars in memory but none on its button and no badge.
  EXPECT_EQ(StarsManager::LevelsStarsCount[5], 3) << "loaded all the same";
}

TEST_F(LevelList, ALevelWhoseFileWasRefusedStaysLockedAndTakesNoPress) {
  const fs::path dir = fs::temp_directory_path() / ("updraft-list-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::copy(game::levels::levels_dir(), dir, fs::copy_options::recursive);
  // Replaces the copied file of the second level, index 1, with an array where a level is an
  // object. It is done before the override is set and the menu built, so the managers meet the
  // refused file on their first run.
  std::ofstream(dir / "level02.json") << "[]";
  game::levels::set_levels_dir_override(dir.string());
  eng::store().set_int("UnlockedLevels", 3);
  build();
  run();
  EXPECT_TRUE(open(0));
  // The store has this level unlocked, so it is the refused file alone that keeps it shut. Its
  // tint differs from the one for a level not yet reached.
  EXPECT_FALSE(open(1));
  EXPECT_EQ(buttons[1]->color, LevelsManager::kUnavailableTint);
  EXPECT_FALSE(buttons[1]->object()->get<ui::Button>()->interactable);
  EXPECT_TRUE(open(2)) << "the others play";
  EXPECT_TRUE(buttons[2]->object()->get<ui::Button>()->interactable);
  // The switch from endless mode never lands on it either.
  EXPECT_EQ(LevelsManager::playable_level(1), 0);
  // A level that can be played is returned unchanged, while the refused 1 falls back to 0, the one
  // below, and not forward to 2.
  EXPECT_EQ(LevelsManager::playable_level(2), 2);
  EXPECT_EQ(LevelsManager::playable_level(9), 2) << "past the unlocked: the highest unlocked";
  fs::remove_all(dir);
}

}  // namespace
