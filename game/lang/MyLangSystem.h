// The language switch: 0 Russian, 1 English.
// For now only the values it shares with other components.
#pragma once

class MyLangSystem {
 public:
  /// Text language, 0 Russian, 1 English. Reloaded when the language component starts.
  static inline int langNum = 0;
};
