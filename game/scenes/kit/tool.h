// The player's blowing tool, the same in both modes: the model, its "Propeller" collider and,
// in this child order, 0 the wind zone (a trigger tagged "Wind" with PropellerForce and
// WindFlowManager), 1 the model, 2 the wind particles. The levels mode adds its own
// selection component to the copies it places.
#pragma once

#include "engine/core/object.h"

namespace game::kit {

/// The mode's values for a tool.
struct ToolDef {
  float wind_force = 3;  ///< PropellerForce.windForce of the wind zone
  float scale = 1.35f;   ///< of the model: tools read at a glance beside the balloon
};

/// Tool `kind` (0 … 4, the tools shop order: fan, hair dryer, hoover, blower, heat gun) as a
/// switched-off child of `parent` at `local`, named after its kind and tagged "Propeller",
/// with its wind zone and particles off.
eng::Object* make_tool(eng::Object* parent, int kind, eng::Vec3 local, const ToolDef& def = {});

/// The picture of tool `kind` alone, as child "Model" of `parent` at `scale`, nozzle toward
/// its +x: the body (its parts multiplied by the renderer's own material, so a colour of it
/// tints or blackens the tool) and, for bladed tools, children "Guard" and "Blades". The
/// shop's display tools and the play tools share it.
eng::Object* make_tool_model(eng::Object* parent, int kind, float scale);

}  // namespace game::kit
