// A message of the run screen that goes away on its own: the praise, the bonus message and
// the "+1" coin each stay up only their while over the top of the view, where hazards come
// in, whatever else happens meanwhile (a coin that never reaches the balloon included).
#pragma once

#include <string>

#include "engine/anim/animation.h"
#include "engine/core/object.h"
#include "engine/ui/text.h"

class ShownForAWhile : public eng::Behaviour<ShownForAWhile> {
 public:
  float seconds = 2;
  /// Switches the object off when its while is up; else only empties the text.
  bool switch_off = false;

  void on_enable() override {
    left_ = seconds;
    if (const eng::ui::Text* t = get_component<eng::ui::Text>()) seen_ = t->text;
  }
  void update(float dt) override {
    eng::ui::Text* t = get_component<eng::ui::Text>();
    if (!t) return;
    // A new message, or the same one popping in again, starts its own while.
    const eng::Animation* a = get_component<eng::Animation>();
    const float played = a && a->is_playing() ? a->time() : -1;
    if (t->text != seen_ || (played >= 0 && played < played_)) {
      seen_ = t->text;
      left_ = seconds;
    }
    played_ = played;
    if (!switch_off && t->text.empty()) return;
    left_ -= dt;
    if (left_ > 0) return;
    if (switch_off) {
      object()->set_active(false);
    } else {
      t->text.clear();
      seen_.clear();
    }
  }

 private:
  float left_ = 0;
  float played_ = -1;  // its pop-in's time the frame before, -1 when not playing
  std::string seen_;
};
