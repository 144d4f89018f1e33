// The settings panel: three pages behind a tab strip (control, sound, language), the reset
// button under them, and the question the reset asks first.
#include <string>

#include "engine/anim/animation.h"
#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "engine/ui/widgets.h"
#include "game/lang/LangsInMenu.h"
#include "game/lang/MyLangSystem.h"
#include "game/menu/MenuUI.h"
#include "game/menu/SettingsScript.h"
#include "game/scenes/kit/build.h"
#include "game/scenes/kit/widgets.h"
#include "game/scenes/menu/menu_scene.h"
#include "game/state/saved_keys.h"

namespace game::menu {

using eng::Color;
using eng::Object;
namespace ui = eng::ui;
using namespace widgets;

namespace {

// The sensitivity slider runs over what the saved key accepts: from a quarter of the finger's
// pace to four times it.
constexpr float kSensMin = keys::sensitivityRatio.lo;
constexpr float kSensMax = keys::sensitivityRatio.hi;
const Color kSettingsBlue = Color::rgba8(60, 140, 240);
const Color kRed = Color::rgba8(240, 90, 90);

// ---------------------------------------------------------------------------------------
// Layout: places on the settings card (anchored at its top or bottom middle), on a page
// (900 × 1000, anchored at its top) or on the part named.

struct SettingsLayout {
  static constexpr Vec2 kCard{960, 1560}, kCardOffset{0, -30};
  static constexpr ui::Place kRibbon = at({0.5f, 1}, {0, -20}, {1020, 160}, {0.5f, 1});
  static constexpr float kRibbonCorner = 64;
  static constexpr ui::Place kGear = at({0.5f, 0.5f}, {0, 0}, {120, 120});
  static constexpr ui::Place kTabs = at({0.5f, 1}, {0, -240}, {900, 110});
  static constexpr ui::Place kPages = at({0.5f, 1}, {0, -330}, {900, 1000}, {0.5f, 1});
  static constexpr ui::Place kReset = at({0.5f, 0}, {0, 120}, {660, 120});
  /// The two choices of a page side by side, this far either side of its middle.
  static constexpr float kChoiceApart = 215;
};

struct ControlPageLayout {
  static constexpr float kSchemeDown = -20;
  static constexpr Vec2 kScheme{380, 380};
  static constexpr ui::Place kText = at({0.5f, 1}, {0, -430}, {860, 150}, {0.5f, 1});
  static constexpr ui::Place kSens = at({0.5f, 1}, {0, -780}, {700, 60});
  static constexpr float kSensStart = 1.85f;  // the saved key's default
  // Over the slider: its name at the left end, its value at the right.
  static constexpr ui::Place kSensLabel = at({0, 1}, {0, 34}, {480, 80}, {0, 0});
  static constexpr ui::Place kSensValue = at({1, 1}, {0, 34}, {200, 80}, {1, 0});
};

struct SoundPageLayout {
  static constexpr float kMusicY = -150, kSoundY = -420;  // the rows, from the page's top
  // A row: the mute disc at the left, the slider to its right.
  static constexpr float kDiscX = 110, kSliderX = 560;
  static constexpr Vec2 kDisc{140, 140}, kSlider{600, 60};
  static constexpr float kDiscRim = 7, kIconInset = 26;
  static constexpr float kStartVolume = 0.5f;
  // The sound level under the sound slider: three bars rising left to right.
  static constexpr ui::Place kLevel = at({0, 1}, {560, -540}, {200, 90});
  static constexpr float kBarLowest = 34, kBarRise = 26, kBarApart = 60, kBarW = 40;
  static constexpr float kBarCorner = 10;
};

struct LanguagePageLayout {
  static constexpr float kChoiceDown = -60;
  static constexpr Vec2 kChoice{390, 360};
  static constexpr float kChoiceCorner = 56;
  static constexpr ui::Place kFlag = at({0.5f, 1}, {0, -40}, {240, 160}, {0.5f, 1});
  static constexpr ui::Place kName = at({0.5f, 0}, {0, 80}, {360, 90});
};

/// The question before a reset: its card, the badge over its top, the texts, the two
/// buttons at the bottom either side of the middle.
struct ResetLayout {
  static constexpr Vec2 kCard{860, 820}, kCardOffset{0, 40};
  static constexpr float kDimAlpha = 0.7f;
  static constexpr ui::Place kBadge = at({0.5f, 1}, {0, 20}, {190, 190});
  static constexpr float kBadgeInset = 40;
  static constexpr ui::Place kQuestion = at({0.5f, 1}, {0, -180}, {780, 110}, {0.5f, 1});
  static constexpr ui::Place kWarning = at({0.5f, 1}, {0, -300}, {760, 200}, {0.5f, 1});
  static constexpr ui::Place kErase = at({0.5f, 0}, {-190, 110}, {340, 130});
  static constexpr ui::Place kCancel = at({0.5f, 0}, {190, 110}, {340, 130});
};

// Choice k of two on a page: the left one, then the right one.
constexpr float choice_x(int k) { return (k == 0 ? -1.0f : 1.0f) * SettingsLayout::kChoiceApart; }

// A control scheme's card: a sky-blue tile with the scheme's picture, drawn as one sprite so
// that the button's colour (white chosen, grey not) tints all of it.
ui::SpriteRef scheme_card(ui::SpriteRef picture) {
  // The sprite keeps its own reference to the picture, which therefore lives as long as the card.
  // The corner radius follows the shorter side: on the 380 tile it is 60.8, and the inner fill,
  // inset by 8, uses 54.8. Each colour goes through the tint and the picture gets it too; a part
  // drawn without it would stay bright on a card that is not chosen.
  return ui::make_sprite("scheme card", [picture](eng::Painter& p, const eng::Rect& b, Color t) {
    const float r = std::min(b.w, b.h) * 0.16f;
    p.fill_rounded_rect(b, r, ui::tint(Color::rgba8(60, 120, 220), t));
    const eng::Rect in{b.x + 8, b.y + 8, b.w - 16, b.h - 16};
    p.fill_rounded_rect(in, r - 6,
                        eng::Paint::vertical(in, ui::tint(Color::rgba8(120, 190, 255), t),
                                             ui::tint(Color::rgba8(200, 235, 255), t)));
    const eng::Rect pic{in.x + in.w * 0.1f, in.y + in.h * 0.1f, in.w * 0.8f, in.h * 0.8f};
    // A missing picture, or one with no draw function, leaves a plain tile.
    if (picture && picture->draw) picture->draw(p, pic, t);
  });
}

Object* control_page(const Parts& p, Object* pages, SettingsScript* s) {
  using CL = ControlPageLayout;
  Object* page = ui::make_rect(pages, "ControlPage", ui::Place::fill())->object();
  const char* names[2] = {"SchemeFinger", "SchemeAnywhere"};
  ui::SpriteRef pictures[2] = {scheme_finger_icon(), scheme_anywhere_icon()};
  for (int k = 0; k < 2; ++k) {
    ui::Image* img = ui::make_image(
        page, names[k], at({0.5f, 1}, {choice_x(k), CL::kSchemeDown}, CL::kScheme, {0.5f, 1}),
        {1, 1, 1, 1});
    img->sprite = scheme_card(pictures[k]);
    auto* b = img->object()->add<ui::Button>();
    b->on_click.push_back(call(s, &SettingsScript::chooseControl, k));
    s->controlSetButs.push_back(b);
  }
  ui::Text* text = card_text(page, "ControlText", "", CL::kText, kFontBody, kInk);
  text->wrap = true;
  s->controlText = text;

  ui::Slider* sens = slider(page, "SensSlider", CL::kSens, kSensMin, kSensMax, CL::kSensStart,
                            [s](float) { s->SensSetting(); });
  s->sensSlider = sens;
  ui::Text* word = card_text(sens->object(), "SensLabel", LangsInMenu::Word(15), CL::kSensLabel,
                             kFontBody, kInk, eng::HAlign::Left);
  MyLangSystem::put(p.lang->MenuButtonsTexts, 15, word);
  ui::Text* value = card_text(sens->object(), "SensValue", "1.85", CL::kSensValue, kFontBody,
                              kSettingsBlue, eng::HAlign::Right);
  s->sensitivityText = value;
  return page;
}

// A mute button (a blue disc with the icon, which takes the volume's colour) and its slider.
void volume_row(Object* page, const std::string& what, float y, ui::SpriteRef icon,
                SettingsScript* s, int img_index, void (SettingsScript::*mute)(),
                void (SettingsScript::*changed)(), ui::Slider** out) {
  using SL = SoundPageLayout;
  ui::Image* disc = ui::make_image(page, what + "Mute", at({0, 1}, {SL::kDiscX, y}, SL::kDisc),
                                   kSettingsBlue, ui::ImageShape::Circle);
  disc->outline_color = Color::rgba8(40, 100, 200);
  disc->outline_width = SL::kDiscRim;
  ui::Image* pic =
      deco(disc->object(), "Icon", ui::Place::fill(SL::kIconInset), Color::rgba8(195, 195, 195));
  pic->sprite = std::move(icon);
  s->soundsImg[static_cast<size_t>(img_index)] = pic;
  disc->object()->add<ui::Button>()->on_click.push_back(call(s, mute));
  *out = slider(page, what + "Slider", at({0, 1}, {SL::kSliderX, y}, SL::kSlider), 0, 1,
                SL::kStartVolume, [s, changed](float) { (s->*changed)(); });
}

Object* sound_page(Object* pages, SettingsScript* s) {
  using SL = SoundPageLayout;
  Object* page = ui::make_rect(pages, "SoundPage", ui::Place::fill())->object();
  ui::Slider* music = nullptr;
  ui::Slider* sound = nullptr;
  volume_row(page, "Music", SL::kMusicY, music_icon(), s, 0, &SettingsScript::MusicToZero,
             &SettingsScript::MusicSettings, &music);
  volume_row(page, "Sound", SL::kSoundY, sound_icon(), s, 1, &SettingsScript::SoundsToZero,
             &SettingsScript::SoundSettings, &sound);
  s->MusicSlider = music;
  s->SoundSlider = sound;
  // The sound level: three bars rising left to right under the sound slider.
  Object* bars = ui::make_rect(page, "SoundLevel", SL::kLevel)->object();
  for (int i = 0; i < 3; ++i) {
    const float h = SL::kBarLowest + SL::kBarRise * static_cast<float>(i);
    // The lit bar lies on its dim slot, so the unlit ones still show where they would be.
    ui::Image* slot = deco(
        bars, "LevelSlot" + std::to_string(i),
        at({0.5f, 0}, {(static_cast<float>(i) - 1) * SL::kBarApart, 0}, {SL::kBarW, h}, {0.5f, 0}),
        Color{0.05f, 0.08f, 0.3f, 0.12f});
    slot->corner_radius = SL::kBarCorner;
    ui::Image* bar =
        deco(slot->object(), "Level" + std::to_string(i), ui::Place::fill(), kSettingsBlue);
    bar->corner_radius = SL::kBarCorner;
    s->inSoundsImgs.push_back(bar);
  }
  return page;
}

Object* language_page(const Parts& p, Object* pages, SettingsScript* s) {
  using LL = LanguagePageLayout;
  Object* page = ui::make_rect(pages, "LanguagePage", ui::Place::fill())->object();
  struct Choice {
    const char* name;
    ui::SpriteRef flag;
    int own_text;
    void (MyLangSystem::*fn)();
  } choices[2] = {{"LangRus", flag_ru_icon(), kRussianName, &MyLangSystem::SwitchToRus},
                  {"LangEng", flag_en_icon(), kEnglishName, &MyLangSystem::SwitchToEng}};
  for (int k = 0; k < 2; ++k) {
    const Choice& c = choices[k];
    ui::Image* body = ui::make_image(
        page, c.name, at({0.5f, 1}, {choice_x(k), LL::kChoiceDown}, LL::kChoice, {0.5f, 1}),
        Color::rgba8(94, 65, 37), ui::ImageShape::RoundedRect);
    body->corner_radius = LL::kChoiceCorner;
    Object* o = body->object();
    ui::Image* flag = deco(o, "Flag", LL::kFlag, {1, 1, 1, 1});
    flag->sprite = c.flag;
    label(o, "Name", LangsInMenu::Own(c.own_text), LL::kName, kFontBody);
    auto* b = o->add<ui::Button>();
    b->on_click.push_back(call(p.lang, c.fn));
    b->on_click.push_back(call(s, &SettingsScript::LangSound));
    p.lang->LangButtons[static_cast<size_t>(k)] = body;
  }
  return page;
}

}  // namespace

SettingsScript* build_settings_panel(const Parts& p) {
  using L = SettingsLayout;
  const Panel panel =
      widgets::panel(p.canvas->object(), "SettingsPanel", {L::kCard, L::kCardOffset, kDim});
  Object* root = panel.root;
  Object* card = panel.card->object();
  auto* show = card->add<eng::Animation>();
  pop(show, "show", 0.7f, 1.03f, 0.2f, 0.32f).alpha({{0, 0}, {0.12f, 1}});
  show->play_automatically = true;

  auto* s = root->add<SettingsScript>();
  auto* own_sound = root->add<eng::AudioSource>();
  s->selectClickAudio = own_sound;
  s->clickAudios = {eng::clips().get("click"), eng::clips().get("click_select")};

  ui::Image* top =
      ribbon(card, L::kRibbon, kSettingsBlue, Color::rgba8(130, 195, 255), L::kRibbonCorner);
  deco(top->object(), "Gear", L::kGear, {1, 1, 1, 1})->sprite = gear_icon();
  close_button(card, "SettingsClose", call(p.menu, &MenuUI::SettingsPanel));

  Object* pages = ui::make_rect(card, "SettingsPages", L::kPages)->object();
  Object* control = control_page(p, pages, s);
  Object* sound = sound_page(pages, s);
  Object* language = language_page(p, pages, s);
  s->SettingPanels = {control, sound, language};
  sound->set_active(false);
  language->set_active(false);

  TabStrip* tabs = tab_strip(
      card, "SettingsTabs", L::kTabs, {"ControlTab", "SoundTab", "LanguageTab"},
      {LangsInMenu::Word(10), LangsInMenu::Word(9), LangsInMenu::Word(8)},
      [ref = eng::Ref<SettingsScript>(s)](int k) {
        if (SettingsScript* ss = ref.get()) ss->OpenPanel(k);
      },
      kSettingsBlue);
  MyLangSystem::put(p.lang->MenuButtonsTexts, 10, tabs->labels[0].get());
  MyLangSystem::put(p.lang->MenuButtonsTexts, 9, tabs->labels[1].get());
  MyLangSystem::put(p.lang->MenuButtonsTexts, 8, tabs->labels[2].get());

  ui::Button* reset = pill_button(card, "ResetProgress", LangsInMenu::Own(kResetButton), L::kReset,
                                  kRed, call(p.menu, &MenuUI::AskDeleteKeys), kFontSmall);
  p.lang->OwnTextLabels.push_back({kResetButton, label_of(reset)});
  s->ClickSounds.push_back(own_sound);
  return s;
}

Object* build_reset_panel(const Parts& p) {
  using L = ResetLayout;
  const Panel panel = widgets::panel(p.canvas->object(), "ResetPanel",
                                     {L::kCard, L::kCardOffset, kDim.with_alpha(L::kDimAlpha)});
  Object* card = panel.card->object();
  auto* show = card->add<eng::Animation>();
  pop(show, "show", 0.6f, 1.05f, 0.2f, 0.32f).alpha({{0, 0}, {0.12f, 1}});
  show->play_automatically = true;
  badge(card, "ResetBadge", L::kBadge, kRed, trash_icon(), L::kBadgeInset)
      ->object()
      ->child(0)
      ->get<ui::Image>()
      ->color = kRed;
  ui::Text* q = card_text(card, "ResetQuestion", LangsInMenu::Own(kResetQuestion), L::kQuestion,
                          kFontTitle, kInk);
  ui::Text* w = card_text(card, "ResetWarning", LangsInMenu::Own(kResetWarning), L::kWarning,
                          kFontSmall, Color::rgba8(110, 116, 150));
  w->wrap = true;
  ui::Button* erase = gradient_button(card, "ResetErase", LangsInMenu::Own(kResetErase), L::kErase,
                                      kRed, call(p.menu, &MenuUI::DeleteKeys));
  ui::Button* cancel = gradient_button(card, "ResetCancel", LangsInMenu::Own(kResetCancel),
                                       L::kCancel, kBlue, call(p.menu, &MenuUI::CancelDeleteKeys));
  for (auto [i, t] : {std::pair{int(kResetQuestion), q}, std::pair{int(kResetWarning), w},
                      std::pair{int(kResetErase), label_of(erase)},
                      std::pair{int(kResetCancel), label_of(cancel)}})
    p.lang->OwnTextLabels.push_back({i, t});
  p.menu->resetPanel = panel.root;
  return panel.root;
}

}  // namespace game::menu
