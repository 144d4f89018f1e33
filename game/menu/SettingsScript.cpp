/*
 * Loads the saved settings into fields and statics, applies them to the menu's sounds and widgets,
 * and writes back what the player changes. Initialisation does the loading; the menu calls it
 * early, and start calls it again before giving the volume sliders their values. The change
 * handlers follow one path: take the new value, save it, and refresh the sound sources, icons or
 * texts that depend on it. The control scheme and the sensitivity are static and so shared with
 * code outside the panel, while the volumes belong to the instance.
 */
#include "game/menu/SettingsScript.h"

#include <cstdio>

#include "engine/audio/audio_source.h"
#include "engine/store/store.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "game/lang/MyLangSystem.h"

namespace {
const eng::Color kChosen = eng::Color::rgba8(255, 255, 255, 255);
const eng::Color kOther = eng::Color::rgba8(100, 100, 100, 255);
const eng::Color kIconOn = eng::Color::rgba8(195, 195, 195, 255);
const eng::Color kIconMuted = eng::Color::rgba8(195, 195, 195, 76);
constexpr float kBarStep = 0.33f;  // one level bar per third of the volume
}  // namespace

SettingsScript::SettingsScript()
    : ctrltextsEng{"the tool is attached to the finger", "control anywhere on screen"},
      ctrltextsRus{"инструмент привязан к пальцу", "управление с любой части экрана"} {}

// The clip index must be 0 or 1. Until Initialisation has fetched the sound source, nothing plays.
void SettingsScript::play(int clip) {
  if (eng::AudioSource* s = selectClickAudio.get())
    s->play_one_shot(clickAudios[static_cast<size_t>(clip)]);
}

void SettingsScript::Initialisation() {
  ctrltxt[0] = ctrltextsRus;
  ctrltxt[1] = ctrltextsEng;
  selectClickAudio = get_component<eng::AudioSource>();
  // With no saved choice the scheme is 1, whatever default the key itself carries.
  controlSetNum = keys::has(keys::controlSetNum) ? keys::load(keys::controlSetNum) : 1;
  ColourSchemeButtons();
  ShowControlText();
  musicVolume = keys::load(keys::musicVolume);
  if (eng::store().has_key(keys::soundsVolume.name)) {
    soundsVolume = keys::load(keys::soundsVolume);
  } else {
    // A missing sound volume is written back with its default, unlike the music volume, which is
    // only read.
    soundsVolume = keys::soundsVolume.absent;
    keys::save(keys::soundsVolume, soundsVolume);
  }
  sensitivityRatio = keys::load(keys::sensitivityRatio);
  if (eng::ui::Slider* s = sensSlider.get()) s->set_value_without_notify(sensitivityRatio);
  ShowSensitivity();
  if (eng::AudioSource* m = bgSource.get()) m->volume = musicVolume;
  for (auto& c : ClickSounds)
    if (eng::AudioSource* s = c.get()) s->volume = soundsVolume;
  // This only hides the slider; chooseControl shows it again when scheme 1 is picked.
  if (controlSetNum == 0) SetSensSliderShown(false);
}

void SettingsScript::start() {
  Initialisation();
  // The sliders take the saved volumes without counting as a change: an untouched music
  // volume stays unwritten.
  if (eng::ui::Slider* s = MusicSlider.get()) s->set_value_without_notify(musicVolume);
  if (eng::ui::Slider* s = SoundSlider.get()) s->set_value_without_notify(soundsVolume);
  if (eng::ui::Image* i = soundsImg[0].get()) i->color = musicVolume > 0 ? kIconOn : kIconMuted;
  if (eng::ui::Image* i = soundsImg[1].get()) i->color = soundsVolume > 0 ? kIconOn : kIconMuted;
}

void SettingsScript::update(float) {
  // Full volume gives 1 / 0.33 = 3.03, cut to 3 bars; 0.5 gives 1.51, so one bar, and anything
  // under 0.33 gives none.
  const float v = SoundSlider ? SoundSlider->value() : 0.0f;
  const float ratio = v / kBarStep;  // in float: 0.99 gives exactly 3
  const int n = static_cast<int>(ratio);
  for (size_t i = 0; i < inSoundsImgs.size(); ++i)
    if (eng::ui::Image* img = inSoundsImgs[i].get())
      img->object()->set_active(static_cast<int>(i) < n);
}

void SettingsScript::ColourSchemeButtons() {
  for (size_t i = 0; i < controlSetButs.size(); ++i)
    if (eng::ui::Button* b = controlSetButs[i].get())
      if (auto* img = b->get_component<eng::ui::Image>())
        img->color = static_cast<int>(i) == controlSetNum ? kChosen : kOther;
}

void SettingsScript::ShowControlText() {
  eng::ui::Text* t = controlText.get();
  // The scheme indexes an array of two, so any other number leaves the text as it was.
  if (!t || controlSetNum < 0 || controlSetNum > 1) return;
  // Row 0 holds the Russian texts and row 1 the English ones, so every language number but 0 shows
  // English.
  t->text = ctrltxt[MyLangSystem::langNum == 0 ? 0 : 1][static_cast<size_t>(controlSetNum)];
}

void SettingsScript::ShowSensitivity() {
  eng::ui::Text* t = sensitivityText.get();
  if (!t) return;
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.2f", static_cast<double>(sensitivityRatio));
  t->text = buf;
}

void SettingsScript::SetSensSliderShown(bool on) {
  if (eng::ui::Slider* s = sensSlider.get()) s->object()->set_active(on);
}

void SettingsScript::OpenPanel(int num) {
  play(0);
  // A number with no page hides them all.
  for (size_t i = 0; i < SettingPanels.size(); ++i)
    if (eng::Object* p = SettingPanels[i].get()) p->set_active(static_cast<int>(i) == num);
  ShowControlText();
}

void SettingsScript::chooseControl(int controlNum) {
  play(1);
  controlSetNum = controlNum;
  keys::save(keys::controlSetNum, controlSetNum);
  SetSensSliderShown(controlSetNum != 0);
  ColourSchemeButtons();
  ShowControlText();
}

void SettingsScript::SoundSettings() {
  soundsVolume = SoundSlider ? SoundSlider->value() : 0.0f;
  keys::save(keys::soundsVolume, soundsVolume);
  for (auto& c : ClickSounds)
    if (eng::AudioSource* s = c.get()) s->volume = soundsVolume;
  if (eng::ui::Image* i = soundsImg[1].get()) i->color = soundsVolume == 0 ? kIconMuted : kIconOn;
}

void SettingsScript::MusicSettings() {
  musicVolume = MusicSlider ? MusicSlider->value() : 0.0f;
  keys::save(keys::musicVolume, musicVolume);
  if (eng::AudioSource* m = bgSource.get()) m->volume = musicVolume;
  if (eng::ui::Image* i = soundsImg[0].get()) i->color = musicVolume == 0 ? kIconMuted : kIconOn;
}

void SettingsScript::SensSetting() {
  // Without a slider the current value is kept, not replaced by 0.
  sensitivityRatio = sensSlider ? sensSlider->value() : sensitivityRatio;
  keys::save(keys::sensitivityRatio, sensitivityRatio);
  ShowSensitivity();
}

void SettingsScript::SoundsToZero() {
  // This saves nothing itself: it uses set_value, not the silent setter of start, so the move
  // counts as a change of the slider.
  soundsVolume = 0;
  if (eng::ui::Slider* s = SoundSlider.get()) s->set_value(0);
}

void SettingsScript::MusicToZero() {
  musicVolume = 0;
  if (eng::ui::Slider* s = MusicSlider.get()) s->set_value(0);
}

void SettingsScript::LangSound() { play(1); }
