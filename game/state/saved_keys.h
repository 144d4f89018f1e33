// Every key the game keeps in the saved-settings store, with the value an absent key stands
// for. Names are the key strings themselves, so a grep for a key finds its constant.
//
// load()/save() read and write with the absent value built in. A reader that must tell
// "absent" from "stored as the absent value" asks eng::store().has_key() first.
#pragma once

#include <limits>
#include <string>
#include <string_view>

namespace keys {

inline constexpr int kIntMax = std::numeric_limits<int>::max();

/// The values the game can make for a saved int: anything else (negative, past its last
/// index, a text where a number belongs: a hand-edited or damaged store) reads as `absent`.
struct IntRange {
  int absent;
  int lo = 0, hi = kIntMax;
};
/// An owned or shown flag.
inline constexpr IntRange kFlag{0, 0, 1};
/// A count that only grows.
inline constexpr IntRange kCount{0, 0, kIntMax};

struct IntKey {
  const char* name;
  int absent;
  int lo = 0, hi = kIntMax;
  constexpr operator std::string_view() const { return name; }
  constexpr IntRange range() const { return {absent, lo, hi}; }
};
struct StringKey {
  const char* name;
  const char* absent;
  constexpr operator std::string_view() const { return name; }
};
/// A saved float also carries the range the game can produce for it: the game multiplies by
/// these, so a value outside it (NaN, infinite, absurd: a hand-edited or damaged store)
/// reads as the absent value rather than putting the tool out of the world for good.
struct FloatKey {
  const char* name;
  float absent;
  float lo, hi;
  constexpr operator std::string_view() const { return name; }
};

// ---- Settings and first-start state ----

/// Absent: chosen from the device language (langNum_for_device) and written at once.
inline constexpr IntKey langNum{"langNum", 1, 0, 1};
/// The settings panel writes 0.5 when it first starts; sound sources read it plainly and
/// would get 0 before that, but the menu always starts the panel before any run.
inline constexpr FloatKey soundsVolume{"soundsVolume", 0.5f, 0.f, 1.f};
inline constexpr FloatKey musicVolume{"musicVolume", 0.5f, 0.f, 1.f};  // not written back
/// The settings' sensitivity slider runs over [lo, hi]. Not written back.
inline constexpr FloatKey sensitivityRatio{"sensitivityRatio", 1.85f, 0.25f, 4.f};
/// 0 attached to the finger, 1 anywhere on screen. The settings panel and the endless
/// steering test has_key and use 1; the menu start reads it plainly (0).
inline constexpr IntKey controlSetNum{"controlSetNum", 1, 0, 1};
inline constexpr IntKey tutorWasShown{"tutorWasShown", 0, 0, 1};
inline constexpr IntKey ctrlSelectTime{"ctrlSelectTime", 0, 0, 1};
/// Written by the consent screen: 1 once answered, either way.
inline constexpr IntKey result_gdpr{"result_gdpr", 0, 0, 1};

/// 0 for Russian, Ukrainian and Belarusian, 1 for anything else. Takes a language code
/// ("ru", "uk_UA", "be-BY"; any case); an empty or unknown code gives English.
int langNum_for_device(std::string_view language_code);

// ---- Coins, shop and choices ----

inline constexpr IntKey intCristals{"intCristals", 0};
inline constexpr int kBalloonCount = 22;  // balloon 0 is always owned and has no key
inline constexpr IntKey ballNum{"ballNum", 0, 0, kBalloonCount - 1};
inline constexpr int kFirstBoughtBalloon = 1, kLastBoughtBalloon = 21;
/// "bought[i]", balloon i owned (0/1).
std::string boughtBalloon(int i);
/// Videos watched toward balloons 18, 19, 20 and 21.
inline constexpr IntKey clockBallAdsWatchCount{"clockBallAdsWatchCount", 0};
inline constexpr IntKey cloudBallAdsWatchCount{"cloudBallAdsWatchCount", 0};
inline constexpr IntKey planetBallAdsWatchCount{"planetBallAdsWatchCount", 0};
inline constexpr IntKey planetGreenBallAdsWatchCount{"planetGreenBallAdsWatchCount", 0};

inline constexpr int kToolCount = 5;  // tool 0 is always owned and has no key
inline constexpr IntKey instrumentNum{"instrumentNum", 0, 0, kToolCount - 1};
inline constexpr int kFirstBoughtTool = 1, kLastBoughtTool = 4;
/// "bought" + i with no brackets, tool i owned (0/1). Lives beside the balloon keys.
std::string boughtTool(int i);
inline constexpr int kVideoToolCount = 3;  // tools 1, 2 and 4, in that order
/// "toolsAdsWatchCount" + i, i = 0 … 2.
std::string toolsAdsWatchCount(int i);

inline constexpr int kLocationCount = 6;  // locations 0 and 5 are always owned
inline constexpr IntKey locNum{"locNum", 0, 0, kLocationCount - 1};
inline constexpr int kFirstBoughtLoc = 1, kLastBoughtLoc = 4;
/// "BoughtLoc" + i, location i owned (0/1).
std::string BoughtLoc(int i);
/// Videos watched toward location 4.
inline constexpr IntKey forestLocAdsWatchCount{"forestLocAdsWatchCount", 0};

// ---- Endless-mode records ----

inline constexpr IntKey maxScore{"maxScore", 0};
inline constexpr IntKey playedCount{"playedCount", 0};  // whole minutes
inline constexpr IntKey KilledByNeedleTotal{"KilledByNeedleTotal", 0};
inline constexpr IntKey KilledByFireballTotal{"KilledByFireballTotal", 0};
inline constexpr IntKey KilledByBirdTotal{"KilledByBirdTotal", 0};
inline constexpr IntKey KilledBirdCountTotal{"KilledBirdCountTotal", 0};
/// Best of one run: written only when beaten.
inline constexpr IntKey KilledBirdMaxCountInOneGame{"KilledBirdMaxCountInOneGame", 0};
inline constexpr IntKey YSFCountTotal{"YSFCountTotal", 0};
/// Best of one run: written only when beaten.
inline constexpr IntKey YSFCountInOneGame{"YSFCountInOneGame", 0};
inline constexpr IntKey BallKickBonusCount{"BallKickBonusCount", 0};

// ---- Levels mode ----

inline constexpr int kLevelCount = 15;
/// Absent (or out of range: at least one level is always open) means only level 0 is playable.
inline constexpr IntKey UnlockedLevels{"UnlockedLevels", 1, 1, kLevelCount};
/// "NewLevel" + n, n = 0 … 14: level n has been opened (0/1).
std::string NewLevel(int n);
/// "LevStars" + n: best star count of level n, written only when beaten.
std::string LevStars(int n);
/// Most stars a level holds (level files are refused with more).
inline constexpr int kMaxLevelStars = 3;
inline constexpr IntRange kStars{0, 0, kMaxLevelStars};
inline constexpr IntKey LMTutorShow{"LMTutorShow", 0, 0, 1};
inline constexpr IntKey LMReturnTutorShow{"LMReturnTutorShow", 0, 0, 1};

// ---- Notices and the timed gift ----

inline constexpr int kFirstNotice = 1, kLastNotice = 13;
/// "isNewInformation[i]", i = 1 … 13: the unlock notice for balloon i was shown (0/1).
std::string isNewInformation(int i);
inline constexpr IntKey giftReady{"giftReady", 0, 0, 1};
/// The gift timer tests has_key("timer"): absence starts a new 8-hour wait. Seconds left,
/// then the same wait as the clock shows it.
inline constexpr FloatKey timer{"timer", 0.f, 0.f, 8 * 3600.f};
inline constexpr FloatKey hours{"hours", 0.f, 0.f, 8.f};
inline constexpr FloatKey minutes{"minutes", 0.f, 0.f, 60.f};
inline constexpr FloatKey seconds{"seconds", 0.f, 0.f, 60.f};
/// Local date and time up to which the gift timer has counted the time away: the furthest
/// its start-ups, pauses, quits and takes have seen the clock, so no stretch counts twice.
/// Absent or unreadable: no elapsed time is counted. Written and read in one fixed form,
/// "YYYY-MM-DD HH:MM:SS" (eng::format_date_time, eng::parse_date_time), not the device's
/// culture: a changed phone language must not make the saved text unreadable.
inline constexpr StringKey LastSession{"LastSession", ""};
/// 1 once the current wait has counted time away by the clock. A wait earned by play alone
/// (0 at its take: the clock stood behind "LastSession" throughout, a date saved in the
/// future) starts the next one at the clock's own time. Absent in saves made before it: 0.
inline constexpr IntKey giftTimeAway{"giftTimeAway", 0, 0, 1};

// ---- counts and balances ----

/// `v + n`, held at the int's limits: a saved count or balance at its maximum stays there
/// (an int past its maximum is undefined, and in practice comes back negative).
constexpr int saturating_add(int v, int n) {
  constexpr int hi = std::numeric_limits<int>::max(), lo = std::numeric_limits<int>::min();
  if (n > 0 && v > hi - n) return hi;
  if (n < 0 && v < lo - n) return lo;
  return v + n;
}
/// Adds one to a count in place.
inline void raise(int& count, int n = 1) { count = saturating_add(count, n); }

// ---- reading and writing with the absent value built in ----

/// The saved int, or the absent value when it is missing, of another kind or out of range.
int load(const IntKey& k);
int load(std::string_view name, IntRange r);
/// Whether the key holds a value in its range (an out-of-range one counts as absent).
bool has(const IntKey& k);
float load(const FloatKey& k);
std::string load(const StringKey& k);
void save(const IntKey& k, int v);
void save(const FloatKey& k, float v);
void save(const StringKey& k, std::string_view v);

}  // namespace keys
