// The locations shop, on the locations tab: the six scenery themes of endless mode in the
// tab's snapping list. Locations 0 and 5 are owned from the start, 1 to 3 bought with coins,
// 4 (the forest) earned with videos and then bought; the chosen one decides the background
// and wall colour of the next endless run, saved at once. Sounds go through the tools
// shop's source and clicks.
#pragma once

#include <vector>

#include "engine/core/object.h"
#include "game/state/saved_keys.h"

class InstrumentManager;
class SnapScrollingShopLocations;

class LocationsManager : public eng::Behaviour<LocationsManager> {
 public:
  // ---- the location table ----
  static constexpr int kPrices[keys::kLocationCount] = {0, 100, 85, 120, 110, 0};
  static constexpr int kForest = 4;
  /// Videos the forest needs before it can be bought.
  static constexpr int kForestVideos = 10;

  /// Chosen location, 0 … 5. Saved under "locNum"; reloaded at each menu start.
  static inline int locNum = 0;
  /// Videos watched toward location 4. Reloaded at the locations shop start.
  static inline int forestLocAdsWatchCount = 0;

  // ---- scene-set references ----
  /// The tools shop, for its sound source and click sounds.
  eng::Ref<::InstrumentManager> instrumentManager;
  /// The locations list; its middle item is the location the buttons act on.
  eng::Ref<SnapScrollingShopLocations> scrollingLocations;
  /// The location pictures (images), in table order; the first child of each is its lock.
  std::vector<eng::ObjectRef> Locations;
  /// Price panels: element k − 1 belongs to location k. A coin location's: last two
  /// children the buy button and a message. The forest's: first child the progress text,
  /// last three the buy button, the watch button and a message text.
  std::vector<eng::ObjectRef> Prices;
  /// Marker showing that the middle location is the chosen one.
  eng::ObjectRef locSelectedImg;
  /// Choose button; calls SelectLocation.
  eng::ObjectRef SelectButton;
  /// The get-coins-for-a-video button; its animation draws the eye to it.
  eng::ObjectRef GetCoinsBut;

  // ---- callbacks ----
  /// Early start-up: owned flags and the pictures' colours and locks.
  void awake() override;
  /// Later start-up: the chosen location and the forest's video count.
  void start() override;
  /// The buttons, price panels and messages of the middle location.
  void fixed_update(float step) override;

  // ---- operations ----
  /// Choose button: the middle location becomes the chosen one.
  void SelectLocation();
  /// Buy button: the middle location is owned, chosen and paid. Nothing happens when it
  /// cannot be had (see can_buy).
  void BuyLoc();
  /// The forest's watch button: a video toward it.
  void WatchAd();

  /// The location in the middle of the list (0 without a list, clamped to the table).
  int middle() const;
  bool owned(int k) const;
  /// Whether location k can be had now: not owned, its coins (and, the forest, its videos)
  /// are there.
  bool can_buy(int k) const;

 private:
  void show_picture(int k);
  void play(int clip);

  std::vector<int> bought;
};
