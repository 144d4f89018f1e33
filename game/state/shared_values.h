// The values components share across scenes, seen all together: for the headless runner's
// dump and for tests that need a freshly started app between runs.
#pragma once

#include <memory>
#include <nlohmann/json.hpp>

/// {"Owner.field": value, ...} for every shared value. Arrays and lists are JSON arrays;
/// a position is [x, y, z], a rotation [w, x, y, z].
nlohmann::json dump_shared_values();

/// Puts every shared value back to what it was when the app started.
void reset_shared_values();

/// A copy of every shared value, to put back later (a replay is watched on a copy).
struct SharedValuesCopy;
std::shared_ptr<const SharedValuesCopy> copy_shared_values();
void restore_shared_values(const SharedValuesCopy& c);
