// What the main menu reloads from the store each time it starts: the coin balance, the
// chosen balloon, tool and location, the control settings and the language. Until the menu
// scene exists, the start-up scene and the runner call this, so a run never starts from
// zeroed mirrors (a coin picked up would otherwise overwrite the saved balance).
#pragma once

namespace game {

void load_menu_start_values();

}  // namespace game
