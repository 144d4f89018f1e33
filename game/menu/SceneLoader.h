// The preloader: loads the scene chosen by the menu or a run screen in the background.
// For now only the values it shares with other components.
#pragma once

class SceneLoader {
 public:
  /// Build index the preloader loads next. Never set back.
  static inline int sceneID = 0;
};
