#include "game/state/menu_start.h"

#include "engine/store/store.h"
#include "game/lang/MyLangSystem.h"
#include "game/levels/LevelsManager.h"
#include "game/menu/MoneyScript.h"
#include "game/menu/SettingsScript.h"
#include "game/shop/BallonsManager.h"
#include "game/shop/InstrumentManager.h"
#include "game/shop/LocationsManager.h"
#include "game/state/saved_keys.h"

namespace game {

void load_menu_start_values() {
  MoneyScript::intCristals = keys::load(keys::intCristals);
  BallonsManager::ballNum = keys::load(keys::ballNum);
  InstrumentManager::instrumentNum = keys::load(keys::instrumentNum);
  LocationsManager::locNum = keys::load(keys::locNum);
  SettingsScript::controlSetNum = keys::load(keys::controlSetNum);
  SettingsScript::sensitivityRatio = keys::load(keys::sensitivityRatio);
  MyLangSystem::langNum = keys::load(keys::langNum);
  LevelsManager::UnlockedLevels = keys::load(keys::UnlockedLevels);
}

}  // namespace game
