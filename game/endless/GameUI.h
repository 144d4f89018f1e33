// The endless-mode run screen: location background and wall colour, the pause panel,
// restart, the way back to the menu (also the Back key) and the switch to the other mode.
#pragma once

#include <array>
#include <memory>
#include <vector>

#include "engine/core/object.h"
#include "engine/render/shape.h"

namespace eng {
class Animation;
class AudioSource;
namespace ui {
class Text;
}
}  // namespace eng

class GameUI : public eng::Behaviour<GameUI> {
 public:
  eng::Ref<eng::AudioSource> ButtonsAudioS;
  std::vector<eng::ObjectRef> bg;  ///< one background template per location
  eng::ObjectRef pausePanel;
  eng::Ref<eng::Animation> cont;        ///< "ContinueAnim"
  eng::Ref<eng::Animation> rest;        ///< "RestartAnim"
  eng::Ref<eng::Animation> home;        ///< "HomeAnim"
  eng::Ref<eng::Animation> pausePan;    ///< "losePan"
  eng::Ref<eng::Animation> gamePaused;  ///< "loaderTextAnim"
  eng::Ref<eng::ui::Text> pauseScoreText;
  std::shared_ptr<eng::Material> WallMaterial;

  GameUI();
  void awake() override;
  void start() override;
  void update(float dt) override;

  void PauseGame();
  void ContinueGame();
  void LoadMenu();
  void Restart();
  void LoadMode(int dir);

  /// The background copy made for the chosen location.
  eng::Object* background() const { return background_.get(); }
  /// The side walls' colour of each location (the shop's previews show them too).
  const std::array<eng::Color, 6>& wall_colors() const { return WallColors; }

 private:
  void scale_pause_animations(float factor);
  void click();

  std::array<eng::Color, 6> WallColors;
  eng::ObjectRef background_;
};
