// Widgets in the endless screens' bright rounded style, shared by the loss panel, the
// mission texts and the kick message: soft-shadowed labels, glossy pill buttons, round icon
// buttons and the little pictures on them.
#pragma once

#include <functional>
#include <string>

#include "engine/ui/widgets.h"

namespace eng {
class Animation;
}

namespace game::widgets {

using eng::Color;
using eng::Vec2;

inline const Color kInk = Color::rgba8(40, 46, 80);
inline const Color kShadow{0.05f, 0.08f, 0.2f, 0.35f};
inline const Color kCard = Color::rgba8(255, 252, 246);
inline const Color kGold = Color::rgba8(255, 206, 60);

eng::ui::Place at(Vec2 anchor, Vec2 pos, Vec2 size, Vec2 pivot = {0.5f, 0.5f});

/// White (or `color`) text with the soft drop shadow of the run screen.
eng::ui::Text* label(eng::Object* parent, const std::string& name, const std::string& text,
                     const eng::ui::Place& where, float size, Color color = {1, 1, 1, 1});

/// An image that never takes presses (decoration over the steering area).
eng::ui::Image* deco(eng::Object* parent, const std::string& name, const eng::ui::Place& where,
                     Color c, eng::ui::ImageShape shape = eng::ui::ImageShape::RoundedRect);

/// A pill button whose body colour code may change (its Image colour), with a gloss on top,
/// a darker rim and a shadowed label child "Text" (child 0).
eng::ui::Button* pill_button(eng::Object* parent, const std::string& name, const std::string& text,
                             const eng::ui::Place& where, Color body,
                             std::function<void()> on_click, float font_size = 60);

/// A round button showing `icon`.
eng::ui::Button* round_button(eng::Object* parent, const std::string& name,
                              const eng::ui::Place& where, Color body, eng::ui::SpriteRef icon,
                              std::function<void()> on_click);

/// A looping pulse of the object's scale, played from the start when switched on.
eng::Animation* pulse(eng::Object* o, const char* clip, float amount, float length);

// Pictures (drawn into the image's box, tinted).
eng::ui::SpriteRef coin_icon();
eng::ui::SpriteRef restart_icon();
eng::ui::SpriteRef home_icon();
eng::ui::SpriteRef video_icon();
/// The burst balloon of the loss panel: a red balloon with crossed-out eyes.
eng::ui::SpriteRef sad_balloon_icon();

}  // namespace game::widgets
