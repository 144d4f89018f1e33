/*
 * Writes the shared balance into the text every frame, so changes made by other components appear
 * without any call.
 */
#include "game/menu/MoneyScript.h"

#include <string>

#include "engine/ui/text.h"
#include "game/state/saved_keys.h"

void MoneyScript::LoadMoney() { intCristals = keys::load(keys::intCristals); }

void MoneyScript::update(float dt) {
  if (eng::ui::Text* t = intCristalsText.get()) t->text = std::to_string(intCristals);
  if (eng::Object* c = cristal.get()) c->rotate({0, 100 * dt, 0});
}
