// Scene manager: build indices, names, builders; loads happen at the end of a frame.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

/// Progress of a background load. progress climbs to 0.9 and holds there for at least one
/// frame before the scene is activated; is_done turns true when the new scene is running.
struct AsyncLoad {
  float progress = 0;
  bool is_done = false;
  bool allow_scene_activation = true;
};

class SceneManager {
 public:
  using Builder = std::function<void()>;
  /// Registers the scene at build index `index` with its name and builder.
  void add_scene(int index, std::string name, Builder build);
  int scene_count() const { return static_cast<int>(scenes_.size()); }
  /// Build index of a scene name, or -1.
  int index_of(std::string_view name) const;
  const std::string& name_of(int index) const;

  /// Replaces the running scene at the end of this frame. Unknown scenes are ignored.
  void load(int index);
  void load(std::string_view name);
  /// Loads over a few frames with a progress value, then activates.
  std::shared_ptr<AsyncLoad> load_async(int index);
  std::shared_ptr<AsyncLoad> load_async(std::string_view name);
  /// Loads the running scene again.
  void reload();

  int active_index() const { return active_; }
  const std::string& active_name() const;
  /// Serial number of the running scene (changes with every load, reloads included).
  int active_serial() const { return serial_; }

 private:
  friend class Engine;
  struct Def {
    std::string name;
    Builder build;
  };
  std::vector<Def> scenes_;
  int active_ = -1;
  int serial_ = 0;
  int pending_ = -1;
  std::shared_ptr<AsyncLoad> async_;
  int async_index_ = -1;
  int async_frames_ = 0;
};

}  // namespace eng
