// The interface kit: the game's bright rounded style for every screen. One palette, one set
// of font sizes and the widget makers built on eng::ui (places are canvas units of the
// 1080 × 1920 reference, as eng::ui::Place says).
//
//   widgets::Panel pause = widgets::panel(canvas->object(), "PausePanel", {{800, 1000}});
//   widgets::gradient_button(pause.card->object(), "Continue", "Continue",
//                            widgets::at({0.5f, 0.5f}, {0, 20}, {600, 140}), widgets::kGreen,
//                            widgets::call(game_ui, &GameUI::ContinueGame));
//
// Sections: palette | fonts | placing and text, the safe area | panels | bars | sliders |
// buttons | tabs | motion | pictures
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/object.h"
#include "engine/ui/widgets.h"

namespace eng {
class Animation;
struct AnimationClip;
class AudioSource;
}  // namespace eng

namespace game::widgets {

using eng::Color;
using eng::Vec2;

// ---------------------------------------------------------------------------------------
// Palette

inline const Color kInk = Color::rgba8(40, 46, 80);  ///< dark text on cards, outlines
/// The soft drop shadow under white text over the play field.
inline const Color kShadow{0.05f, 0.08f, 0.25f, 0.55f};
inline const Color kCard = Color::rgba8(255, 252, 246);     ///< card body
inline const Color kCardRim = Color::rgba8(190, 200, 235);  ///< card and card-button rims
inline const Color kGold = Color::rgba8(255, 206, 60);      ///< coins, rewards, highlights
inline const Color kGreen = Color::rgba8(70, 200, 110);     ///< go on, confirm
inline const Color kOrange = Color::rgba8(255, 160, 40);    ///< play again
inline const Color kBlue = Color::rgba8(80, 150, 255);      ///< leave to the menu
/// The ring around texts over the play field, so that they read on any sky or cloud.
inline const Color kOutline = Color::rgba8(28, 26, 62);
/// The world dimmed behind a panel.
inline const Color kDim{0.03f, 0.05f, 0.16f, 0.55f};

// ---------------------------------------------------------------------------------------
// Fonts: sizes in canvas units (the em height of eng::ui::Text)

inline constexpr float kFontScore = 130;   ///< the run's score
inline constexpr float kFontTitle = 66;    ///< panel titles and the lines under them
inline constexpr float kFontButton = 62;   ///< labels of the big panel buttons
inline constexpr float kFontMessage = 60;  ///< messages over the play field
inline constexpr float kFontBody = 56;     ///< ordinary panel text
inline constexpr float kFontSmall = 44;    ///< notes beside bars

// ---------------------------------------------------------------------------------------
// Placing and text

/// A place from an anchor point, the pivot's position from it, a size and the pivot; usable
/// in the panels' constexpr layout tables.
constexpr eng::ui::Place at(Vec2 anchor, Vec2 pos, Vec2 size, Vec2 pivot = {0.5f, 0.5f}) {
  eng::ui::Place p;
  p.anchor = anchor;
  p.pos = pos;
  p.size = size;
  p.pivot = pivot;
  return p;
}

/// White (or `color`) text with the soft drop shadow of kShadow. Like every text the kit
/// makes, it is drawn smaller rather than overflow its box (eng::ui::Text::shrink_to_fit).
eng::ui::Text* label(eng::Object* parent, const std::string& name, const std::string& text,
                     const eng::ui::Place& where, float size, Color color = {1, 1, 1, 1});

/// Dark (or `color`) text on a card, without a shadow; drawn smaller rather than overflow.
eng::ui::Text* card_text(eng::Object* parent, const std::string& name, const std::string& text,
                         const eng::ui::Place& where, float size, Color color = kInk,
                         eng::HAlign halign = eng::HAlign::Center);

/// An image that never takes presses (decoration over the steering area).
eng::ui::Image* deco(eng::Object* parent, const std::string& name, const eng::ui::Place& where,
                     Color c, eng::ui::ImageShape shape = eng::ui::ImageShape::RoundedRect);

/// A click handler that calls `fn` on `target` with `args` while the target lives (it holds a
/// weak reference, so a handler outliving its component does nothing).
template <class C, class F, class... A>
std::function<void()> call(C* target, F fn, A... args) {
  eng::Ref<C> ref = target;
  return [ref, fn, args...] {
    if (C* c = ref.get()) (c->*fn)(args...);
  };
}

/// Insets from the screen's edges, canvas units, inside which interface stays clear of a
/// phone's notch or camera hole and status bar, its rounded corners and its gesture bar.
inline constexpr float kSafeTop = 96;
inline constexpr float kSafeBottom = 60;
inline constexpr float kSafeSide = 28;

/// A group `name` spanning `parent` (a canvas's root) less the safe insets above; what is
/// placed in it stays clear of the screen's unsafe edges at any size.
eng::ui::UIRect* safe_area(eng::Object* parent, const std::string& name = "SafeArea");

// ---------------------------------------------------------------------------------------
// Panels

/// How a panel looks: its card's size and offset from the screen's centre, and how dark the
/// world behind it goes.
struct PanelDef {
  Vec2 card_size{800, 1000};
  Vec2 card_offset{0, 20};
  Color dim = kDim;
};

/// A panel: the full-screen dimmer `root` (which takes every press, so nothing under it is
/// steered) and the card on it, child 0.
struct Panel {
  eng::Object* root = nullptr;
  eng::ui::Image* card = nullptr;
};

/// A panel `name` on `parent`, switched off until its owner shows it.
Panel panel(eng::Object* parent, const std::string& name, const PanelDef& def = {});

/// A rounded card: kCard with a white top, rimmed in kCardRim.
eng::ui::Image* card(eng::Object* parent, const std::string& name, const eng::ui::Place& where);

/// The coloured ribbon across the top of a card, from `bottom` to `top` colour.
eng::ui::Image* ribbon(eng::Object* card, const eng::ui::Place& where, Color bottom, Color top,
                       float corner);

/// A ribbon across the top of `card`, `height` tall, from `bottom` to `top` colour, with the
/// title `text` on it (a shadowed label "Title"). Returns the title.
eng::ui::Text* title_ribbon(eng::Object* card, const std::string& text, Color bottom, Color top,
                            float height = 160);

/// A red round close button with a cross, sitting on the top-right corner of `card`.
eng::ui::Button* close_button(eng::Object* card, const std::string& name,
                              std::function<void()> on_click);

/// A white round badge rimmed in `rim` with `picture` inset on it (child "Icon").
eng::ui::Image* badge(eng::Object* parent, const std::string& name, const eng::ui::Place& where,
                      Color rim, eng::ui::SpriteRef picture, float inset = 22);

// ---------------------------------------------------------------------------------------
// Bars

/// Colours of a bar: the dark track, and the fill from `fill` at the bottom to `fill_top`.
struct BarStyle {
  Color track{0.08f, 0.1f, 0.22f, 0.45f};
  Color fill = Color::rgba8(255, 120, 40);
  Color fill_top = Color::rgba8(255, 214, 90);
  float inset = 8;  ///< track visible around the fill
};

/// A pill-shaped bar `name` with its fill child `fill_name`, filled from the left by the
/// fill's Image fill amount (0 to 1). Returns the fill.
eng::ui::Image* bar(eng::Object* parent, const std::string& name, const std::string& fill_name,
                    const eng::ui::Place& where, const BarStyle& style = {});

// ---------------------------------------------------------------------------------------
// Sliders

/// Colours of a slider: the track, the fill from `fill` at the bottom to `fill_top`, and the
/// round handle with its rim.
struct SliderStyle {
  Color track{0.08f, 0.1f, 0.22f, 0.25f};
  Color fill = Color::rgba8(60, 160, 255);
  Color fill_top = Color::rgba8(130, 210, 255);
  Color handle = Color::rgba8(255, 255, 255);
  Color handle_rim = Color::rgba8(40, 110, 220);
};

/// A pill slider `name` from `min` to `max` at `value` (not a change), calling `on_change`
/// with each new value. Its children are eng::ui::make_slider's; the next child added is
/// child 3.
eng::ui::Slider* slider(eng::Object* parent, const std::string& name, const eng::ui::Place& where,
                        float min, float max, float value, std::function<void(float)> on_change,
                        const SliderStyle& style = {});

// ---------------------------------------------------------------------------------------
// Buttons

/// A pill button whose body colour may change (its Image colour), with a gloss on top,
/// a darker rim and a shadowed label child "Text" (child 0).
eng::ui::Button* pill_button(eng::Object* parent, const std::string& name, const std::string& text,
                             const eng::ui::Place& where, Color body,
                             std::function<void()> on_click, float font_size = kFontButton);

/// A big panel button: `body` brightening toward its top, a darker rim, a shadowed label
/// child "Text" (child 0).
eng::ui::Button* gradient_button(eng::Object* parent, const std::string& name,
                                 const std::string& text, const eng::ui::Place& where, Color body,
                                 std::function<void()> on_click, float font_size = kFontButton);

/// A round button showing `icon` (child "Icon"), rimmed in a darker `body`.
eng::ui::Button* round_button(eng::Object* parent, const std::string& name,
                              const eng::ui::Place& where, Color body, eng::ui::SpriteRef icon,
                              std::function<void()> on_click);

/// The label of a pill or gradient button (its child "Text"), or null.
eng::ui::Text* label_of(eng::ui::Button* button);

/// A button that is only its picture (the run screen's pause button).
eng::ui::Button* image_button(eng::Object* parent, const std::string& name,
                              const eng::ui::Place& where, eng::ui::SpriteRef picture,
                              std::function<void()> on_click);

// ---------------------------------------------------------------------------------------
// Tabs

/// A row of tabs on a card, of which one is selected: the selected tab is a coloured pill
/// with white text, the others show only their muted text on the strip's light track. A tab
/// click selects it, then calls the strip's handler with its index.
class TabStrip : public eng::Behaviour<TabStrip> {
 public:
  std::vector<eng::Ref<eng::ui::Image>> tabs;
  std::vector<eng::Ref<eng::ui::Text>> labels;
  std::function<void(int)> on_select;
  /// Played on a click when set (a handler that sounds itself leaves it empty).
  eng::Ref<eng::AudioSource> sound;
  Color selected_body = kBlue;
  Color idle_body{1, 1, 1, 0};
  Color selected_text{1, 1, 1, 1};
  Color idle_text = Color::rgba8(100, 108, 145);

  /// Shows tab `k` as the selected one (without calling the handler).
  void select(int k);
  /// What a click on tab `k` does: select it, then the handler.
  void click(int k);
  int selected() const { return selected_; }
  /// Sizes the tabs to their labels (each as wide as its text wants, by its letters), so that
  /// a long translation does not have to shrink beside short ones; again whenever a label's
  /// text changes.
  void update(float dt) override;

  float inner_width = 0, tab_height = 0, inset = 0;

 private:
  void lay_out();
  int selected_ = 0;
  std::string laid_out_;  // the labels' texts the tabs were last sized for
};

/// A tab strip `name` across `where`, one tab per entry of `names` (object names) labelled
/// by `texts`, tab 0 selected in `selected`. `on_select` gets the clicked tab's index.
/// Labels too long for their tab are drawn smaller.
TabStrip* tab_strip(eng::Object* parent, const std::string& name, const eng::ui::Place& where,
                    const std::vector<std::string>& names, const std::vector<std::string>& texts,
                    std::function<void(int)> on_select, Color selected = kBlue,
                    float font_size = kFontSmall);

// ---------------------------------------------------------------------------------------
// Motion

/// A looping pulse of the object's scale by `amount` over `length` seconds, as the clip
/// `clip` and the object's default clip (played by its owner, or automatically if set).
eng::Animation* pulse(eng::Object* o, const char* clip, float amount, float length);

/// Adds to `a` the clip `clip` that pops its object in: the scale from `from` up to `peak`
/// at `peak_at` seconds, settling at 1 by `length`. Returns the clip, for more tracks.
eng::AnimationClip& pop(eng::Animation* a, const char* clip, float from, float peak, float peak_at,
                        float length);

// ---------------------------------------------------------------------------------------
// Pictures (drawn into the image's box, tinted by the image colour)

/// A gold coin with its blue gem.
eng::ui::SpriteRef coin_icon();
/// A turning arrow: play again.
eng::ui::SpriteRef restart_icon();
/// A play triangle in a ring: watch a run again.
eng::ui::SpriteRef replay_icon();
/// A little house: back to the menu.
eng::ui::SpriteRef home_icon();
/// A violet screen with a play mark: watch a video.
eng::ui::SpriteRef video_icon();
/// A gold round button face with the two pause bars.
eng::ui::SpriteRef pause_icon();
/// The fire-damage bar's flame.
eng::ui::SpriteRef flame_icon();
/// The armour's shield.
eng::ui::SpriteRef shield_icon();
/// The levels mode: a little flag on a hill, like a level's finish.
eng::ui::SpriteRef levels_icon();
/// The burst balloon of the loss panel: a red balloon with crossed-out eyes.
eng::ui::SpriteRef sad_balloon_icon();
/// Balloon `kind` of the collection as it flies, fitted into the image's box (one sprite
/// per kind, named "balloon " and the kind's object name).
eng::ui::SpriteRef balloon_picture(int kind);
/// The game's name in round balloon-coloured letters with a dark rim (about 5.3 : 1).
eng::ui::SpriteRef game_name_picture();
/// A white gear: settings.
eng::ui::SpriteRef gear_icon();
/// A white cross: close.
eng::ui::SpriteRef close_icon();
/// A white tick: yes, done.
eng::ui::SpriteRef check_icon();
/// A white pair of quavers: music.
eng::ui::SpriteRef music_icon();
/// A white loudspeaker with its waves: sound.
eng::ui::SpriteRef sound_icon();
/// A padlock: locked.
eng::ui::SpriteRef lock_icon();
/// A gold star.
eng::ui::SpriteRef star_icon();
/// The place of a star not earned yet: a dim star.
eng::ui::SpriteRef star_slot_icon();
/// A white shopping bag: the shop.
eng::ui::SpriteRef shop_icon();
/// A white door with an arrow out: leave the game.
eng::ui::SpriteRef exit_icon();
/// A gift box with its ribbon.
eng::ui::SpriteRef gift_icon();
/// A white bin: erase.
eng::ui::SpriteRef trash_icon();
/// The two language pictures: a white, blue and red tricolour, and a blue flag with the
/// red and white crosses.
eng::ui::SpriteRef flag_ru_icon();
eng::ui::SpriteRef flag_en_icon();
/// The two control schemes: a fan held at the fingertip, and a finger sliding anywhere
/// below a fan that follows it.
eng::ui::SpriteRef scheme_finger_icon();
eng::ui::SpriteRef scheme_anywhere_icon();
/// Endless mode: a balloon rising past a fireball.
eng::ui::SpriteRef endless_icon();
/// Adding a tool: a fan with a plus.
eng::ui::SpriteRef add_tool_icon();
/// A curved arrow turning counter-clockwise, or clockwise.
eng::ui::SpriteRef rotate_icon(bool clockwise);
/// A red bin on white: delete.
eng::ui::SpriteRef bin_icon();
/// A green tick on white: confirm.
eng::ui::SpriteRef tick_icon();
/// A white-gloved hand pointing up, its fingertip at the top (39 % across), lifted or
/// `pressing` (leaning in, with the strokes of a press around the tip).
eng::ui::SpriteRef finger_icon(bool pressing);

}  // namespace game::widgets
