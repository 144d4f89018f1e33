// Every scene of the game with its build index and name. Each scene's builder lives in its
// own folder beside this file (startup/, consent/, menu/, preloader/, levels/, endless/); the
// prefabs, the interface kit and the art they share are in kit/.
#pragma once

namespace game {

/// Adds the six scenes to the engine's scene manager: 0 "Startup", 1 "Levels", 2 "Endless",
/// 3 "Preloader", 4 "Consent", 5 "Menu", and hands the engine the game's sounds and the
/// rewarded video's art. Call once before the first load.
void register_scenes();

}  // namespace game
