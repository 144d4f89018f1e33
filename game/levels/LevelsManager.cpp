#include "game/levels/LevelsManager.h"

#include <algorithm>

#include "engine/anim/animation.h"
#include "engine/store/store.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "game/scenes/levels/level_files.h"

void LevelsManager::newLevelCheck() {
  NewLevel = {};
  for (int n = 0; n < keys::kLevelCount; ++n)
    NewLevel[static_cast<size_t>(n)] = keys::load(keys::NewLevel(n), keys::kFlag);
}

void LevelsManager::load_unlocked() {
  // Absent, or a count no win makes (0, negative, past the last level), means one level.
  UnlockedLevels = keys::load(keys::UnlockedLevels);
}

int LevelsManager::playable_level(int n) {
  n = std::min(n, std::min(UnlockedLevels, game::levels::level_count()) - 1);
  while (n > 0 && !game::levels::level_available(n)) --n;
  return std::max(n, 0);
}

void LevelsManager::start() {
  newLevelCheck();
  load_unlocked();
  show_unlocked();
}

void LevelsManager::show_unlocked() {
  // No list, no levels: one message instead of buttons that would all lead nowhere.
  const bool none = !game::levels::level_set().error.empty();
  if (eng::Object* t = unavailableText.get()) t->set_active(none);
  if (none) {
    for (const eng::Ref<eng::ui::Image>& r : LevelsImgs)
      if (eng::ui::Image* img = r.get()) img->object()->set_active(false);
    return;
  }
  for (size_t i = 0; i < LevelsImgs.size(); ++i) {
    eng::ui::Image* img = LevelsImgs[i].get();
    if (!img) continue;
    eng::Object* b = img->object();
    const int n = static_cast<int>(i);
    // A level whose file was refused keeps its lock and takes no press; the others play.
    // Buttons past the list are levels still to come: locked, as a win never reaches them.
    if (n < game::levels::level_count() && !game::levels::level_available(n)) {
      img->color = kUnavailableTint;
      if (auto* button = b->get<eng::ui::Button>()) button->interactable = false;
      continue;
    }
    if (n >= UnlockedLevels) continue;  // keeps the locked look of the scene
    auto* anim = b->get<eng::Animation>();
    if (anim) {
      anim->play();
      anim->play_automatically = true;
    }
    if (n == 0) continue;  // always playable, in its own colour
    img->color = kUnlockedTint;
    const int count = b->child_count();
    for (int c = 0; c <= count - 3; ++c)
      if (eng::Object* ch = b->child(c)) ch->set_active(true);
    if (eng::Object* lock = b->child(count - 2)) lock->set_active(false);
  }
}
