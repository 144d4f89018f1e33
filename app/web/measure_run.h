// The benchmark's stretch of play (bench/web_fps.mjs, the page's ?measure=heavy): an endless
// run flown long by a scripted finger before its frames are measured. Measuring only: the
// page keeps that visit's store in memory (pre.js), so no saved progress changes.
#pragma once

namespace app {

/// Loads the endless run and plays `frames` frames of it undrawn with the steady player of
/// bench_endless_full (every hazard live by then, the score in the hundreds).
void start_measure_run(long frames);
/// Before each frame once started: the player keeps flying (the balloon protected, the tool
/// just under it, taken round a black wall that holds it back).
void steer_measure_run();

}  // namespace app
