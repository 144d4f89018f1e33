/*
 * Keeps the table of scenes by build index and records which one should run next. Synchronous
 * loads only set a pending index and asynchronous ones store a shared operation; no builder is
 * called here and the active index stays as it was. Loads by name go through index_of and then the
 * index overloads, so both share one range check.
 */
#include "engine/core/scene.h"

namespace eng {

void SceneManager::add_scene(int index, std::string name, Builder build) {
  if (index < 0) return;
  // Skipped indices become entries with an empty name and no builder, and scene_count() includes
  // them: index 5 in an empty table makes six entries.
  if (static_cast<size_t>(index) >= scenes_.size()) scenes_.resize(static_cast<size_t>(index) + 1);
  scenes_[static_cast<size_t>(index)] = {std::move(name), std::move(build)};
}

int SceneManager::index_of(std::string_view name) const {
  for (size_t i = 0; i < scenes_.size(); ++i)
    if (scenes_[i].name == name) return static_cast<int>(i);
  return -1;
}

const std::string& SceneManager::name_of(int index) const {
  // Static, so the returned reference outlives the call.
  static const std::string none;
  if (index < 0 || static_cast<size_t>(index) >= scenes_.size()) return none;
  return scenes_[static_cast<size_t>(index)].name;
}

void SceneManager::load(int index) {
  if (index < 0 || index >= scene_count()) return;
  pending_ = index;
}

void SceneManager::load(std::string_view name) { load(index_of(name)); }

std::shared_ptr<AsyncLoad> SceneManager::load_async(int index) {
  auto op = std::make_shared<AsyncLoad>();
  if (index < 0 || index >= scene_count()) return op;  // never finishes, like a missing scene
  // A newer request replaces the stored operation and restarts its frame count.
  async_ = op;
  async_index_ = index;
  async_frames_ = 0;
  return op;
}

std::shared_ptr<AsyncLoad> SceneManager::load_async(std::string_view name) {
  return load_async(index_of(name));
}

void SceneManager::reload() {
  if (active_ >= 0) pending_ = active_;
}

const std::string& SceneManager::active_name() const { return name_of(active_); }

}  // namespace eng
