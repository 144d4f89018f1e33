// Drawing orders of the world among objects at the same depth (higher draws later, on top).
// Depth decides first: backgrounds stand behind the play plane, prompts in front of it.
#pragma once

namespace game::kit {

inline constexpr int kOrderBackdrop = 0;  ///< background tiles
inline constexpr int kOrderFar = 1;       ///< far objects and light rays over the tiles
inline constexpr int kOrderFish = 2;      ///< the underwater location's fish
inline constexpr int kOrderWall = 5;      ///< side walls and level walls
/// Hazards and pickups; each kind adds its own small offset (up to +7), so that kinds which
/// overlap always stack the same way.
inline constexpr int kOrderHazard = 10;
inline constexpr int kOrderString = 29;   ///< a balloon's string, just behind it
inline constexpr int kOrderBalloon = 30;  ///< balloons
inline constexpr int kOrderPrompt = 36;   ///< hints drawn over the balloon (the kick prompt)
inline constexpr int kOrderTool = 40;     ///< the player's tool, over everything it blows at

}  // namespace game::kit
