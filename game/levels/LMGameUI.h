// On the level scene's main camera: pause, restart, menu, next level and the switch to the
// other mode, the level captions, and the level screen's sounds (the editor uses 0 to 3).
#pragma once

#include <array>

#include "engine/audio/audio_clip.h"
#include "engine/core/object.h"

namespace eng {
class Animation;
class AudioSource;
namespace ui {
class Text;
}
}  // namespace eng

class LMGameUI : public eng::Behaviour<LMGameUI> {
 public:
  eng::ObjectRef pausePanel;
  eng::Ref<eng::Animation> cont;        ///< "ContinueAnim"
  eng::Ref<eng::Animation> rest;        ///< "RestartAnim"
  eng::Ref<eng::Animation> home;        ///< "HomeAnim"
  eng::Ref<eng::Animation> pausePan;    ///< "losePan"
  eng::Ref<eng::Animation> gamePaused;  ///< "loaderTextAnim"
  eng::Ref<eng::ui::Text> PausePanLevelNum;
  eng::Ref<eng::ui::Text> mainLevelNumText;
  eng::Ref<eng::AudioSource> buttonsSource;
  /// [0] click, [1] tool added, [2] tool set, [3] tool deleted, [4] star on the win panel.
  std::array<eng::ClipRef, 5> clips;

  void start() override;
  void update(float dt) override;

  void PauseGame();
  void ContinueGame();
  /// Loads the level again directly; the arrangement memory is kept.
  void Restart();
  /// Back to the menu through the preloader; forgets the arrangement.
  void LoadMenu();
  /// On to the next level through the preloader; forgets the arrangement. Does nothing on
  /// the last level (its win panel has no such button).
  void NextLevel();
  /// The other mode's scene (index + dir), as the endless run screen's mode button does;
  /// leaving the level forgets its arrangement, as the menu does.
  void LoadMode(int dir);

  /// Plays sound `clip` on the buttons' source.
  void play(int clip);

 private:
  void scale_pause_animations(float factor);
};
