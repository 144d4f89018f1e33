// What a visit to the menu leaves in the shared values: the coin balance, the chosen
// balloon, tool and location, the control settings, the language and the level progress
// (unlocked levels, opened-marks, best stars), loaded by the menu's own components. For a
// scene that the runner opens directly, without passing the menu, so a run never starts
// from zeroed mirrors (a coin picked up would otherwise overwrite the saved balance).
#pragma once

namespace game {

void load_menu_start_values();

}  // namespace game
