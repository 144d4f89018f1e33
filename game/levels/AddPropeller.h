// The tool placement editor of levels mode.
// For now only the values it shares with other components.
#pragma once

#include <vector>

#include "engine/core/math.h"

class AddPropeller {
 public:
  /// True once the level has opened, kept over restarts; the level's menu and next-level
  /// buttons set it false. False at app start.
  static inline bool firstStart = false;
  /// No freshly added tool is being placed: drags pan the view. True when the level scene
  /// starts.
  static inline bool showLevel = false;
  /// Arrangement memory of the current level, three parallel lists: position, rotation and
  /// wind force of each recorded tool. Replaced by empty lists at the first opening of a
  /// level; kept over restarts.
  static inline std::vector<eng::Vec3> toolsPos;
  static inline std::vector<eng::Quat> toolsQuats;
  static inline std::vector<float> toolsForce;
};
