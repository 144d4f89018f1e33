// The replays kept beside the saved settings: the best-scoring run and the last one.
#pragma once

#include <functional>
#include <string>

#include "game/replay/replay_format.h"

namespace game::replay {

/// The files beside the store's file ("best.replay", "last.replay"); empty while the store
/// runs in memory (tests, a folder that cannot be written): nothing is kept then.
std::string best_path();
std::string last_path();

/// Reads and checks a replay file. False with a message naming the file and what is wrong.
bool read_replay(const std::string& path, Replay& r, std::string& why);
/// Writes it whole or not at all: a temporary file beside it, flushed to the disk, then
/// renamed over it. False with the reason.
bool write_replay(const std::string& path, const Replay& r, std::string& why);

/// Called after each replay file written (the browser copies the folder to lasting storage).
void set_file_written_listener(std::function<void(const std::string& path)> listener);

/// Keeps a finished run: always as the last run, and as the best when it scored more than
/// the best kept (or none is kept). Failures print one message and lose nothing else.
void keep_finished_run(const Replay& r);

/// A best run is kept and readable.
bool has_best_run();

}  // namespace game::replay
