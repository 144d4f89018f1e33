/*
 * Paints earned stars on the menu's level buttons. start() loads the saved counts, collects star
 * images from each button's children, then repaints those of unlocked levels. It reads
 * LevelsManager::UnlockedLevels, so that count must be loaded first.
 */
#include "game/levels/StarsManager.h"

#include <algorithm>

#include "engine/store/store.h"
#include "game/levels/LevelsManager.h"

void StarsManager::LevelsStarsCountCheck(int buttons) {
  LevelsStarsCount.assign(static_cast<size_t>(std::max(buttons, 0)), 0);
  for (int n = 0; n < buttons; ++n)
    LevelsStarsCount[static_cast<size_t>(n)] = keys::load(keys::LevStars(n), keys::kStars);
}

void StarsManager::start() {
  LevelStars.assign(LevelsImgs.size(), {});
  LevelsStarsCountCheck(static_cast<int>(LevelsImgs.size()));
  for (size_t i = 0; i < LevelsImgs.size(); ++i) {
    const eng::ui::Image* img = LevelsImgs[i].get();
    if (!img) continue;
    const eng::Object* b = img->object();
    // The last three children are not stars: 6 children give images 0 to 2, and 3 or fewer give
    // none.
    const int stars = std::min(b->child_count() - 3, kMaxStarImages);
    for (int j = 0; j < stars; ++j)
      if (const eng::Object* s = b->child(j))
        LevelStars[i][static_cast<size_t>(j)] = s->get<eng::ui::Image>();
  }
  const int unlocked = LevelsManager::UnlockedLevels;
  for (int i = 0; i < unlocked && i < static_cast<int>(LevelsImgs.size()); ++i) {
    const int earned = LevelsStarsCount[static_cast<size_t>(i)];
    // A count above the button's images meets empty slots, which are skipped.
    for (int j = 0; j < earned && j < kMaxStarImages; ++j)
      if (eng::ui::Image* s = LevelStars[static_cast<size_t>(i)][static_cast<size_t>(j)].get())
        s->sprite = starCondition[1];
    // Three or more stars also switch on the button's last child.
    if (earned > 2)
      if (const eng::ui::Image* img = LevelsImgs[static_cast<size_t>(i)].get()) {
        const eng::Object* b = img->object();
        if (eng::Object* badge = b->child(b->child_count() - 1)) badge->set_active(true);
      }
  }
}
