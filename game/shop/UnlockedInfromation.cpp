/*
 * Compares the goals reached with the saved marks and the owned flags to drive the unlock notice
 * and the "new" badges. The notice's text doubles as its identity: the panel stores no number, so
 * acknowledging searches the texts for the one on display. Badges follow two static counters,
 * polled every frame.
 */
#include "game/shop/UnlockedInfromation.h"

#include "engine/store/store.h"
#include "engine/ui/text.h"
#include "game/lang/LangsInMenu.h"
#include "game/shop/BallonsManager.h"
#include "game/state/saved_keys.h"

namespace {
const std::string& unlocked_text(int n) { return LangsInMenu::Unlocked(n); }

void show(const eng::ObjectRef& r, bool on) {
  if (eng::Object* o = r.get(); o && o->active_self() != on) o->set_active(on);
}
}  // namespace

void UnlockedInfromation::awake() {
  if (BallonsManager* m = ballonsManager.get()) m->BoughtCheck();
}

// The counters are static and smhtNewCheck only adds to them, so without the zeroing a second menu
// start would count the same balloons again. Marks must be loaded before ShowPanelCheck reads
// them.
void UnlockedInfromation::start() {
  newThings = 0;
  newBalloons = 0;
  isNewInformationCheck();
  ShowPanelCheck();
  smhtNewCheck();
}

void UnlockedInfromation::update(float) {
  show(shopHasnew, newThings > 0);
  show(hasNewBallImg, newBalloons > 0);
}

void UnlockedInfromation::isNewInformationCheck() {
  isNewInformation.fill(0);
  for (int k = keys::kFirstNotice; k <= keys::kLastNotice; ++k)
    isNewInformation[static_cast<size_t>(k)] = keys::load(keys::isNewInformation(k), keys::kFlag);
}

bool UnlockedInfromation::acknowledged(int k) const {
  return k >= keys::kFirstNotice && k <= keys::kLastNotice &&
         isNewInformation[static_cast<size_t>(k)] == 1;
}

void UnlockedInfromation::ShowPanelCheck() {
  // Every pending notice overwrites the one before: the highest number is shown first.
  for (int k = keys::kFirstNotice; k <= keys::kLastNotice; ++k) {
    if (!BallonsManager::goal_reached(k) || acknowledged(k)) continue;
    // Texts count from 0, notices from 1: notice 5 shows text 4.
    if (eng::ui::Text* t = informText.get()) t->text = unlocked_text(k - 1);
    show(UnlockedInformationPanel, true);
  }
}

void UnlockedInfromation::smhtNewCheck() {
  BallonsManager* m = ballonsManager.get();
  for (int k = keys::kFirstNotice; k <= keys::kLastNotice; ++k) {
    if (!BallonsManager::goal_reached(k)) continue;
    // Without a shop object the saved flag decides.
    if (m ? m->owned(k) : keys::load(keys::boughtBalloon(k), keys::kFlag) == 1) continue;
    newThings += 1;
    newBalloons += 1;
  }
}

// Hiding comes first, as ShowPanelCheck may reopen the panel. With 3 and 5 pending, 5 shows; this
// marks 5, then 3 appears.
void UnlockedInfromation::GotIt() {
  show(UnlockedInformationPanel, false);
  SaveAndCheckAgain();
  ShowPanelCheck();
}

void UnlockedInfromation::SaveAndCheckAgain() {
  const eng::ui::Text* t = informText.get();
  if (!t) return;
  for (int j = 0; j < keys::kLastNotice; ++j) {
    // The first equal text wins, so each notice needs distinct wording.
    if (t->text != unlocked_text(j)) continue;
    isNewInformation[static_cast<size_t>(j + 1)] = 1;
    eng::store().set_int(keys::isNewInformation(j + 1), 1);
    return;
  }
}
