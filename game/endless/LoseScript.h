// The endless-mode loss panel.
// For now only the values it shares with other components.
#pragma once

class LoseScript {
 public:
  /// The run is lost (burst, not continued). False when the endless scene starts.
  static inline bool lose = false;
};
