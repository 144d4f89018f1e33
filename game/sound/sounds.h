// The game's sounds: the recipe of every clip it plays, handed to the engine's synthesiser
// (engine/audio/synth.h) at start-up. Effects peak at 0.8 and music at 0.7 of full scale, so
// several sounds mix without clipping. Names (eng::clips().get(name)):
//   pop, burst          balloon pop (small) and burst (the balloon is lost)
//   knock, knock_soft   wall knocks
//   click, click_select button clicks: page/plain click and selection click
//   chime, unlock, star reward chime, unlock notice, star shown
//   checkpoint          level checkpoint
//   coin                coin collected
//   whoosh, wind, kick  short whoosh, longer wind gust, kick of the balloon
//   lightning           lightning crack with rumble
//   needle              needle-gun launch
//   bird                bird hit
//   tool_add, tool_set, tool_delete   placement editor
//   win, lose           fanfare for a win, sad jingle for a loss
//   menu_tune_a, menu_tune_b          looping menu music (two variants, seamless loops)
#pragma once

#include <vector>

#include "engine/audio/synth.h"

namespace game::sound {

/// Every clip's recipe by name, short effects first and the long tunes last.
std::vector<eng::synth::NamedRecipe> recipes();

/// Hands recipes() to the synthesiser, once per process.
void install();

}  // namespace game::sound
