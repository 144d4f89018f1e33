// The settings panel: control scheme, sensitivity, sound and music volumes. Every change is
// saved at once; the game scenes read the saved values when they start, the menu music
// follows its slider at once.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/core/object.h"
#include "game/state/saved_keys.h"

namespace eng {
class AudioSource;
namespace ui {
class Button;
class Image;
class Slider;
class Text;
}  // namespace ui
}  // namespace eng

class SettingsScript : public eng::Behaviour<SettingsScript> {
 public:
  /// Description of the chosen control scheme.
  eng::Ref<eng::ui::Text> controlText;
  /// The panel's pages; exactly one is shown.
  std::vector<eng::ObjectRef> SettingPanels;
  /// One button per control scheme, index = scheme (their images take the colours).
  std::vector<eng::Ref<eng::ui::Button>> controlSetButs;
  /// 0 tool attached to the finger, 1 anywhere on screen. Reloaded at the settings start, the
  /// menu start and the endless steering start.
  static inline int controlSetNum = 0;
  /// Finger-to-tool factor of scheme 1. Reloaded when the settings start. Starts at the
  /// key's absent value, not 0: a run scene opened without the menu would otherwise get a
  /// tool that never moves.
  static inline float sensitivityRatio = keys::sensitivityRatio.absent;
  /// Shows sensitivityRatio with two decimals.
  eng::Ref<eng::ui::Text> sensitivityText;
  /// [0] page click, [1] selection click.
  std::array<eng::ClipRef, 2> clickAudios;
  /// The panel object's own sound source (code).
  eng::Ref<eng::AudioSource> selectClickAudio;
  /// The menu music.
  eng::Ref<eng::AudioSource> bgSource;
  /// Every click sound source of the menu; their volume follows the sound volume.
  std::vector<eng::Ref<eng::AudioSource>> ClickSounds;
  eng::Ref<eng::ui::Slider> MusicSlider;
  eng::Ref<eng::ui::Slider> SoundSlider;
  /// Shown only in the relative scheme (1).
  eng::Ref<eng::ui::Slider> sensSlider;
  /// [0] music icon, [1] sound icon; dimmed at volume 0.
  std::array<eng::Ref<eng::ui::Image>, 2> soundsImg;
  /// Sound level bars (three lit at full volume).
  std::vector<eng::Ref<eng::ui::Image>> inSoundsImgs;

  SettingsScript();

  /// Initialisation (step 1) and the sliders' values (step 2): the panel's first showing.
  void start() override;
  /// The level bars.
  void update(float dt) override;

  /// Loads the settings and applies them (the menu calls it when it is created).
  void Initialisation();
  void OpenPanel(int num);
  void chooseControl(int controlNum);
  void SoundSettings();
  void MusicSettings();
  void SensSetting();
  void SoundsToZero();
  void MusicToZero();
  void LangSound();

  float music_volume() const { return musicVolume; }
  float sounds_volume() const { return soundsVolume; }

 private:
  void ColourSchemeButtons();
  void ShowControlText();
  void ShowSensitivity();
  void SetSensSliderShown(bool on);
  void play(int clip);

  std::array<std::string, 2> ctrltextsEng;
  std::array<std::string, 2> ctrltextsRus;
  std::array<std::array<std::string, 2>, 2> ctrltxt;
  float musicVolume = 0;
  float soundsVolume = 0;
};
