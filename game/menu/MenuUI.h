// The main menu: its panels and buttons, the music that outlives scene changes, the one ad
// manager, the title balloon and the one-time hint about the control scheme.
#pragma once

#include <array>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/core/object.h"

namespace eng {
class AudioSource;
}
class MoneyScript;
class SettingsScript;

class MenuUI : public eng::Behaviour<MenuUI> {
 public:
  /// The coin display.
  eng::Ref<MoneyScript> moneyScript;
  /// Template of the ad manager; the menu makes the one copy of the process from it.
  eng::ObjectRef AdsManager;
  /// The settings panel's component.
  eng::Ref<SettingsScript> setScript;
  eng::ObjectRef shopPanel;
  eng::ObjectRef settingsPanel;
  /// The one-time hint about the control scheme.
  eng::ObjectRef CtrlChooseTutorPan;
  /// The level list.
  eng::ObjectRef LevelScroll;
  /// The new-unlock notice.
  eng::ObjectRef unlockPan;
  /// The locations panel.
  eng::ObjectRef LocPan;
  /// The music object's sound source (code).
  eng::Ref<eng::AudioSource> bgAudio;
  /// The click sound source, taken from `canvas` (code).
  eng::Ref<eng::AudioSource> clickAudioS;
  /// The two menu tunes; one is drawn at each menu visit.
  std::array<eng::ClipRef, 2> bgClips;
  /// The menu's interface root; carries the click sound.
  eng::ObjectRef canvas;
  /// The music object, "bgMusic".
  eng::ObjectRef bgMusic;
  /// The title balloon.
  eng::ObjectRef balloonGameName;
  /// The rest of the title (the game's name, the chosen balloon): shown and hidden with the
  /// title balloon.
  std::vector<eng::ObjectRef> titleParts;
  /// The question before DeleteKeys.
  eng::ObjectRef resetPanel;

  /// The balance, the settings, the music, the click sound and the ad manager.
  void awake() override;
  /// The title balloon, the music, the choices and the hint.
  void start() override;
  /// The Back key and the title balloon.
  void update(float dt) override;

  void OpenPanel();
  void SettingsPanel();
  void LevelScrollActive();
  void SetLevelNum(int levelNum);
  void LoadLevel(int level);
  void Exit();
  void DeleteKeys();
  void CtrlTutorClose();
  /// The reset button: asks before DeleteKeys.
  void AskDeleteKeys();
  /// The question's cancel button.
  void CancelDeleteKeys();

  /// What a menu start loads into the shared choices (step 4.3): balloon, tool, location and
  /// the control scheme, each a plain read with 0 for an absent key.
  static void LoadChoices();

 private:
  void click();
  static bool shown(const eng::ObjectRef& panel);
  static void set_shown(const eng::ObjectRef& panel, bool on);
  int tutorWasShown = 0;
};
