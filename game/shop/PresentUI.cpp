#include "game/shop/PresentUI.h"

#include "game/menu/MoneyScript.h"
#include "game/state/saved_keys.h"

void PresentUI::CollecX2() {
  // The new gift wait and the panel's own changes come with the gift timer.
  keys::raise(MoneyScript::intCristals, 20);
  keys::save(keys::intCristals, MoneyScript::intCristals);
}
