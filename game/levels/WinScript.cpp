#include "game/levels/WinScript.h"

#include <algorithm>
#include <optional>

#include "engine/anim/animation.h"
#include "engine/core/engine.h"
#include "engine/store/store.h"
#include "game/levels/LMBallController.h"
#include "game/levels/LMGameUI.h"
#include "game/levels/LevelSystem.h"
#include "game/levels/LevelsManager.h"
#include "game/levels/StarsManager.h"
#include "game/state/phone_manners.h"
#include "game/state/saved_keys.h"

namespace {

// Levels in play: the scene's list, never more than the opened-mark table holds.
int level_count() {
  // Without a LevelSystem the count is 0, so no next level is offered or unlocked.
  const LevelSystem* ls = eng::engine().find_object_of_type<LevelSystem>();
  const int n = ls ? static_cast<int>(ls->Levels.size()) : 0;
  return std::min(n, keys::kLevelCount);
}

}  // namespace

bool WinScript::has_next_level() {
  const LevelSystem* ls = eng::engine().find_object_of_type<LevelSystem>();
  const int next = LevelSystem::LevelNum + 1;
  return ls && next >= 0 && next < level_count() && ls->Levels[static_cast<size_t>(next)].get();
}

void WinScript::start() {
  const int n = LevelSystem::LevelNum;
  if (n < 0 || n >= keys::kLevelCount) return;
  if (LevelsManager::NewLevel[static_cast<size_t>(n)] == 0) {
    LevelsManager::NewLevel[static_cast<size_t>(n)] = 1;
    eng::store().set_int(keys::NewLevel(n), 1);
  }
}

eng::Routine WinScript::WinSequence() {
  game::buzz(game::kWinBuzzMs);
  co_await eng::wait_seconds(1.4);
  co_await eng::wait_seconds(1.1);
  const bool next = has_next_level();
  if (eng::Object* b = NextLevelButton.get()) b->set_active(next);
  if (eng::Object* t = AllLevelsDone.get())
    t->set_active(LevelSystem::LevelNum + 1 >= level_count());
  if (eng::Object* panel = WinPanel.get()) {
    panel->set_active(true);
    if (auto* a = panel->get<eng::Animation>()) a->play();
  }
  LMBallController::CanMove = 0;

  // The unlock and the stars of a win are one change.
  std::optional<eng::StoreTransaction> change(std::in_place);
  // Unlock: a win of the highest unlocked level opens the one after it (none after the last).
  const int level = LevelSystem::LevelNum;
  if (level + 1 < level_count() && LevelsManager::UnlockedLevels == level + 1 &&
      LevelsManager::NewLevel[static_cast<size_t>(level + 1)] == 0) {
    LevelsManager::UnlockedLevels++;
    keys::save(keys::UnlockedLevels, LevelsManager::UnlockedLevels);
  }
  // Stars: the best result is kept; continues did not reset this attempt's count.
  const std::vector<int>& counts = StarsManager::LevelsStarsCount;
  const int s = level >= 0 && level < static_cast<int>(counts.size())
                    ? counts[static_cast<size_t>(level)]
                    : 0;
  if (level >= 0 && keys::load(keys::LevStars(level), keys::kStars) < s)
    eng::store().set_int(keys::LevStars(level), s);
  change.reset();  // a routine: committed before it waits

  co_await eng::wait_seconds(0.7);
  LMGameUI* ui = get_component<LMGameUI>();
  for (int i = 0; i < s && i < static_cast<int>(Stars.size()); ++i) {
    if (ui) ui->play(4);
    if (eng::ui::Image* star = Stars[static_cast<size_t>(i)].get()) {
      if (auto* a = star->get_component<eng::Animation>()) a->play();
      star->sprite = StarState[1];
    }
    co_await eng::wait_seconds(0.7);
  }
}
