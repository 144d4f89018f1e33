/*
 * Loads the coin balance and sensitivity through keys::load, so absent keys give 0 coins and a
 * sensitivity of 1.85, and leaves choices, language and level progress to their own classes'
 * loaders.
 */
#include "game/state/menu_start.h"

#include "engine/store/store.h"
#include "game/lang/MyLangSystem.h"
#include "game/levels/LevelsManager.h"
#include "game/levels/StarsManager.h"
#include "game/menu/MenuUI.h"
#include "game/menu/MoneyScript.h"
#include "game/menu/SettingsScript.h"
#include "game/state/saved_keys.h"

namespace game {

void load_menu_start_values() {
  MoneyScript::intCristals = keys::load(keys::intCristals);
  MenuUI::LoadChoices();
  SettingsScript::sensitivityRatio = keys::load(keys::sensitivityRatio);
  MyLangSystem::ChooseLang();
  LevelsManager::load_unlocked();
  LevelsManager::newLevelCheck();
  StarsManager::LevelsStarsCountCheck(keys::kLevelCount);
}

}  // namespace game
