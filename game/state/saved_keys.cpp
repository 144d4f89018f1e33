#include "game/state/saved_keys.h"

#include <cctype>
#include <cmath>

#include "engine/store/store.h"

namespace keys {

// Indices are appended in plain decimal: no leading zeros, no separator.
std::string boughtBalloon(int i) { return "bought[" + std::to_string(i) + "]"; }
std::string boughtTool(int i) { return "bought" + std::to_string(i); }
std::string toolsAdsWatchCount(int i) { return "toolsAdsWatchCount" + std::to_string(i); }
std::string BoughtLoc(int i) { return "BoughtLoc" + std::to_string(i); }
std::string NewLevel(int n) { return "NewLevel" + std::to_string(n); }
std::string LevStars(int n) { return "LevStars" + std::to_string(n); }
std::string isNewInformation(int i) { return "isNewInformation[" + std::to_string(i) + "]"; }

int langNum_for_device(std::string_view code) {
  // Only the language part counts: "uk_UA" and "uk-UA" are Ukrainian.
  std::string lang;
  for (char c : code) {
    if (c == '_' || c == '-' || c == '.' || c == '@') break;
    // The cast matters: tolower is undefined for a negative char other than EOF.
    lang += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  // Compares the whole language part, so "be-BY" gives 0 but "rus" gives 1.
  return lang == "ru" || lang == "uk" || lang == "be" ? 0 : 1;
}

namespace {
// The int stored under `name` when it is one within r (two defaults tell a stored int from
// a key missing or of another kind).
bool stored_in(std::string_view name, IntRange r, int& v) {
  const eng::Store& s = eng::store();
  v = s.get_int(name, 0);
  return v == s.get_int(name, 1) && v >= r.lo && v <= r.hi;
}
}  // namespace

int load(std::string_view name, IntRange r) {
  int v = 0;
  return stored_in(name, r, v) ? v : r.absent;
}
int load(const IntKey& k) { return load(k.name, k.range()); }
bool has(const IntKey& k) {
  int v = 0;
  return stored_in(k.name, k.range(), v);
}

float load(const FloatKey& k) {
  const float v = eng::store().get_float(k.name, k.absent);
  return std::isfinite(v) && v >= k.lo && v <= k.hi ? v : k.absent;
}
std::string load(const StringKey& k) { return eng::store().get_string(k.name, k.absent); }
void save(const IntKey& k, int v) { eng::store().set_int(k.name, v); }
void save(const FloatKey& k, float v) { eng::store().set_float(k.name, v); }
void save(const StringKey& k, std::string_view v) { eng::store().set_string(k.name, v); }

}  // namespace keys
