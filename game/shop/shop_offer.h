// What the tools and locations tabs share: the chosen marker, the choose button and the
// price panels of the item in the middle of a snapping list, the get-coins button that draws
// the eye while coins are short, and the click sounds of the shop's source.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/core/object.h"

namespace eng {
class AudioSource;
}

namespace shop {

void show(const eng::ObjectRef& r, bool on);
/// Child `from_end` places from the end (1 is the last), or nullptr.
eng::Object* last_child(eng::Object* o, int from_end);
/// Writes `s` into o's text, when it has one.
void set_text(eng::Object* o, const std::string& s);

/// Whether item k is owned in a list of owned flags (1 owned).
bool owned(const std::vector<int>& bought, int k);
/// The middle item of a list (`selected`, or 0 without a list) clamped to `count` items.
int middle(const int* selected, size_t count);

/// Whether the get-coins button's animation runs; stopped, the button is back at its size.
void point_to_get_coins(const eng::ObjectRef& button, bool on);

/// The buttons of one tab: the chosen marker, the choose button, the price panels (element
/// k − 1 for item k) and the get-coins button.
struct OfferView {
  const eng::ObjectRef& chosen;
  const eng::ObjectRef& select;
  const std::vector<eng::ObjectRef>& prices;
  const eng::ObjectRef& get_coins;

  /// The chosen item shows its marker and another owned one the choose button, with no
  /// price panel; returns false (both hidden) for an item still to be had.
  bool show_had(bool is_chosen, bool is_owned) const;
  /// The price panel of item k, or nullptr.
  eng::Object* panel(int k) const;
  /// Only `panel` stays on. Only each panel's own switch changes: a panel switched off and on
  /// again in one step would drop a finger pressing its button.
  void show_only(const eng::Object* panel) const;
  /// A price panel of an item earned with videos, then bought: its last three children the
  /// buy button, the watch button and a message text.
  void show_video_offer(eng::Object* panel, int watched, int needed, bool coins) const;
};

/// Plays `clip` on the shop's sound source.
void play(eng::AudioSource* source, const eng::ClipRef& clip);
/// Takes `price` coins off the balance and saves it.
void pay(int price);

}  // namespace shop
