/*
 * Picks the first scene from the saved answer: 0 opens "Consent", any other value "Menu".
 */
#include "game/menu/loading.h"

#include "engine/core/engine.h"
#include "game/state/saved_keys.h"

void loading::start() {
  eng::engine().scenes.load(keys::load(keys::result_gdpr) == 0 ? "Consent" : "Menu");
}
