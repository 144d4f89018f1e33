/*
 * Saves, restores and dumps a fixed set of static fields that belong to many game classes. One
 * macro list names the fields, and each use expands it with a different action: a struct member, a
 * JSON entry or an assignment. The live values stay in their own classes, so a snapshot is simply
 * a constructed struct whose member initialisers read them. One snapshot is made during static
 * initialisation and is what a reset assigns back; others are made on request and handed to the
 * caller.
 */
#include "game/state/shared_values.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "game/endless/BallContact.h"
#include "game/endless/BallDragScript.h"
#include "game/endless/BonusesScripts.h"
#include "game/endless/GameContinue.h"
#include "game/endless/LoseScript.h"
#include "game/endless/Score.h"
#include "game/endless/TasksInfinityMode.h"
#include "game/lang/MyLangSystem.h"
#include "game/levels/AddPropeller.h"
#include "game/levels/LMBallContact.h"
#include "game/levels/LMBallController.h"
#include "game/levels/LMCameraMove.h"
#include "game/levels/LevelSystem.h"
#include "game/levels/LevelsManager.h"
#include "game/levels/StarsManager.h"
#include "game/menu/MoneyScript.h"
#include "game/menu/SceneLoader.h"
#include "game/menu/SettingsScript.h"
#include "game/shop/AddsManagerr.h"
#include "game/shop/BallonsManager.h"
#include "game/shop/InstrumentManager.h"
#include "game/shop/LocationsManager.h"
#include "game/shop/PresentTimeSystem.h"
#include "game/shop/UnlockedInfromation.h"

// One list drives both the dump and the reset, so a value added here is never half-handled.
#define UPDRAFT_SHARED_VALUES(X)                    \
  X(MoneyScript, intCristals)                       \
  X(BallonsManager, ballNum)                        \
  X(InstrumentManager, instrumentNum)               \
  X(LocationsManager, locNum)                       \
  X(SettingsScript, controlSetNum)                  \
  X(SettingsScript, sensitivityRatio)               \
  X(MyLangSystem, langNum)                          \
  X(PresentTimeSystem, giftReady)                   \
  X(UnlockedInfromation, newThings)                 \
  X(UnlockedInfromation, newBalloons)               \
  X(BallonsManager, clockBallAdsWatchCount)         \
  X(BallonsManager, cloudBallAdsWatchCount)         \
  X(BallonsManager, planetBallAdsWatchCount)        \
  X(BallonsManager, planetGreenBallAdsWatchCount)   \
  X(InstrumentManager, toolsAdsWatchCount)          \
  X(LocationsManager, forestLocAdsWatchCount)       \
  X(AddsManagerr, RewardName)                       \
  X(SceneLoader, sceneID)                           \
  X(Score, score)                                   \
  X(Score, maxScore)                                \
  X(LoseScript, lose)                               \
  X(BallContact, CoinsInOneGame)                    \
  X(BallContact, fireballsKill)                     \
  X(GameContinue, armor)                            \
  X(GameContinue, showButton)                       \
  X(BallDragScript, canKick)                        \
  X(BallDragScript, wasKicked)                      \
  X(BonusesScripts, BallKickBonusCount)             \
  X(TasksInfinityMode, playedCount)                 \
  X(TasksInfinityMode, KilledByFireballTotal)       \
  X(TasksInfinityMode, KilledByBirdTotal)           \
  X(TasksInfinityMode, KilledByNeedleTotal)         \
  X(TasksInfinityMode, KilledBirdCountTotal)        \
  X(TasksInfinityMode, KilledBirdMaxCountInOneGame) \
  X(TasksInfinityMode, YSFCountTotal)               \
  X(TasksInfinityMode, YSFCountInOneGame)           \
  X(TasksInfinityMode, timeLimit)                   \
  X(TasksInfinityMode, scoreWithKick)               \
  X(TasksInfinityMode, cristForScore)               \
  X(LevelSystem, LevelNum)                          \
  X(LevelsManager, UnlockedLevels)                  \
  X(LevelsManager, NewLevel)                        \
  X(StarsManager, LevelsStarsCount)                 \
  X(LMBallController, CanMove)                      \
  X(LMBallContact, lastCheckPointNum)               \
  X(LMCameraMove, gameStarted)                      \
  X(AddPropeller, firstStart)                       \
  X(AddPropeller, showLevel)                        \
  X(AddPropeller, toolsPos)                         \
  X(AddPropeller, toolsQuats)                       \
  X(AddPropeller, toolsForce)

// A copy of every value, taken when made.
struct SharedValuesCopy {
// Each member takes the field's own type and reads the live field as its default initialiser, so
// constructing the struct is what takes the snapshot. The owner is part of the member name, so
// fields of the same name in two classes do not clash: Score and maxScore give Score_maxScore.
#define UPDRAFT_COPY(Owner, field) decltype(Owner::field) Owner##_##field = Owner::field;
  UPDRAFT_SHARED_VALUES(UPDRAFT_COPY)
#undef UPDRAFT_COPY
};

namespace {

// The values as the headers initialise them. This namespace-scope object is initialised
// after the class-level fields it copies: they are inline and defined above it in this file,
// which the language orders before it.
const SharedValuesCopy kAppStart;

// The fallback for values the JSON library converts by itself, such as numbers, flags and strings.
// The overloads below are better matches for their types and win over it.
template <class T>
nlohmann::json to_json_value(const T& v) {
  return v;
}
// Must stay above the container overloads. They call to_json_value on their elements, and
// argument-dependent lookup for a Vec3 searches eng, not this unnamed namespace, so a later
// declaration would not be found there.
nlohmann::json to_json_value(const eng::Vec3& v) { return {v.x, v.y, v.z}; }
nlohmann::json to_json_value(const eng::Quat& q) { return {q.w, q.x, q.y, q.z}; }
template <class T, size_t N>
nlohmann::json to_json_value(const std::array<T, N>& a) {
  nlohmann::json out = nlohmann::json::array();
  for (const T& v : a) out.push_back(to_json_value(v));
  return out;
}
template <class T>
nlohmann::json to_json_value(const std::vector<T>& a) {
  // Starting from an explicit array makes an empty list dump as []; a default-constructed value
  // would stay null.
  nlohmann::json out = nlohmann::json::array();
  for (const T& v : a) out.push_back(to_json_value(v));
  return out;
}

}  // namespace

nlohmann::json dump_shared_values() {
  nlohmann::json out = nlohmann::json::object();
// The two names become one string key, so Score and maxScore are stored under "Score.maxScore".
#define UPDRAFT_DUMP(Owner, field) out[#Owner "." #field] = to_json_value(Owner::field);
  UPDRAFT_SHARED_VALUES(UPDRAFT_DUMP)
#undef UPDRAFT_DUMP
  return out;
}

void restore_shared_values(const SharedValuesCopy& c) {
#define UPDRAFT_RESET(Owner, field) Owner::field = c.Owner##_##field;
  UPDRAFT_SHARED_VALUES(UPDRAFT_RESET)
#undef UPDRAFT_RESET
}

// Relies on kAppStart being built already. Do not call it from another file's static initialiser,
// because the language leaves the order between the two open.
void reset_shared_values() { restore_shared_values(kAppStart); }

// The values are read at the moment of this call. Callers that see only the header's forward
// declaration can keep the pointer and pass the copy back, but cannot read its members.
std::shared_ptr<const SharedValuesCopy> copy_shared_values() {
  return std::make_shared<const SharedValuesCopy>();
}
