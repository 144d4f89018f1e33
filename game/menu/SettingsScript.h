// The settings panel: control scheme, sensitivity, sound and music volumes.
// For now only the values it shares with other components.
#pragma once

#include "game/state/saved_keys.h"

class SettingsScript {
 public:
  /// 0 tool attached to the finger, 1 anywhere on screen. Reloaded at the settings start, the
  /// menu start and the endless steering start.
  static inline int controlSetNum = 0;
  /// Finger-to-tool factor of scheme 1. Reloaded when the settings start. Starts at the
  /// key's absent value, not 0: a run scene opened without the menu would otherwise get a
  /// tool that never moves.
  static inline float sensitivityRatio = keys::sensitivityRatio.absent;
};
