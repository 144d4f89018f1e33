// Start-up and reset of the engine's services, in the one order of SubsystemSlot.
#pragma once

#include "engine/platform/run_config.h"

namespace eng {

/// Makes the engine and its services in one fixed order: the sound device (opened at the
/// first sound), the engine, then the subsystems in the order of SubsystemSlot
/// (engine/core/engine.h): input, the ad service, physics, the store's checkpoints, then the
/// presentation and the window, which join the frame once a canvas or a window opens. Safe to call
/// again; the services made on first use by code that runs without it (tools, tests) take the same
/// slots.
void start_engine();

/// Puts the engine and its services back as a fresh start with the run configuration
/// `config` finds them: no objects, routines, queued input or fingers, no ad service
/// started or video shown, no window or canvas, the default world picker, gravity, clocks,
/// speed factor and a 1080 × 1920 screen. What the game keeps (its saved keys, its shared
/// values) is the game's to reset (game/state/reset_app.h). Every test fixture starts and
/// ends with it; a test that starts the app as if with other flags passes them.
void reset_engine(RunConfig config = {});

}  // namespace eng
