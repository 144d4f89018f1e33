// The tools shop, on the shop object: the five blowing tools in the tools tab's snapping list,
// each owned from the start, earned with videos and then bought with coins, or free once
// five levels are unlocked; the chosen tool (both modes fly it) saved at once. It also
// switches the shop's tabs and opens and closes the shop; the locations tab plays its
// sounds through this component's sound source and clicks.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/core/object.h"
#include "engine/render/shape.h"
#include "game/state/saved_keys.h"

namespace eng {
class AudioSource;
}
namespace eng::ui {
class Text;
}
class SnapScrollingShopInstuments;

class InstrumentManager : public eng::Behaviour<InstrumentManager> {
 public:
  // ---- the tool table ----
  /// Names shown, as written in every language.
  static constexpr const char* kNames[keys::kToolCount] = {"fan", "hairdryer", "hoover", "blower",
                                                           "heat gun"};
  /// Videos needed by tools 1, 2 and 4 (index of toolsAdsWatchCount), then the price.
  static constexpr int kVideosNeeded[keys::kVideoToolCount] = {5, 5, 8};
  static constexpr int kPrices[keys::kToolCount] = {0, 85, 90, 0, 140};
  /// The blower is free with this many unlocked levels.
  static constexpr int kBlowerLevels = 5;
  static constexpr int kBlower = 3;
  /// Slot of tool k in toolsAdsWatchCount, or -1 for a tool not earned with videos.
  static constexpr int video_slot(int k) { return k == 1 ? 0 : k == 2 ? 1 : k == 4 ? 2 : -1; }

  /// Chosen tool, 0 … 4. Saved under "instrumentNum"; reloaded at each menu start.
  static inline int instrumentNum = 0;
  /// Videos watched toward tools 1, 2 and 4. A fresh array at each menu start; zeros, never
  /// missing, so a reward paid before the shop ever opened still has a slot.
  static inline std::array<int, keys::kVideoToolCount> toolsAdsWatchCount{};

  // ---- scene-set references ----
  /// The tools list; its middle item is the tool the buttons act on.
  eng::Ref<::SnapScrollingShopInstuments> SnapScrollingShopInstuments;
  /// Choose button; calls InstrumentSelect.
  eng::ObjectRef SelectBut;
  /// Marker showing that the middle tool is the chosen one.
  eng::ObjectRef instrSelectedImg;
  /// The tool display models, in table order.
  std::vector<eng::ObjectRef> instruments;
  /// The shop's tabs; element 0 is the tools tab.
  std::vector<eng::ObjectRef> Panels;
  /// Name of the middle tool.
  eng::Ref<eng::ui::Text> InstrNameText;
  /// 0 tab switch, 1 choose, 2 purchase.
  std::array<eng::ClipRef, 3> clickAudios;
  /// The shop object's own sound source, taken at start.
  eng::Ref<eng::AudioSource> selectClickAudio;
  /// Element i colours tool i (white owned, black not); element 5 is tool 2's second one.
  std::array<std::shared_ptr<eng::Material>, 6> toolMats;
  /// Price panels: element k − 1 belongs to tool k. A video tool's: first child the
  /// progress text, last three the buy button, the watch button and a message text. The
  /// blower's: first child the get button, and the panel itself carries a text.
  std::vector<eng::ObjectRef> Prices;
  /// The get-coins-for-a-video button; its animation draws the eye to it.
  eng::ObjectRef GetCoinsBut;

  // ---- callbacks ----
  /// Early start-up: the owned flags, the video counts and the tools' colours.
  void awake() override;
  /// Later start-up: the sound source and the chosen tool.
  void start() override;
  /// Owned models turn; the name of the middle tool.
  void fixed_update(float step) override;
  /// While the tools tab is shown: the buttons, price panels and messages of the middle tool.
  void update(float dt) override;

  // ---- operations ----
  /// Buy button (and the blower's get button): the middle tool is owned, chosen and paid.
  /// Nothing happens when it cannot be had (see can_buy).
  void BuyTool();
  /// Choose button: the middle tool becomes the chosen one.
  void InstrumentSelect();
  /// Tab buttons: shows tab `num` of Panels and hides the others.
  void panelChoose(int num);
  /// Watch button: a video toward the middle tool.
  void ShowRewardedVideo();
  /// Toggles the shop object between shown and hidden.
  void ShopExit();

  /// The tool in the middle of the list (0 without a list, clamped to the table).
  int middle() const;
  /// Whether tool k is owned.
  bool owned(int k) const;
  /// Whether tool k can be had now: not owned, and its videos and coins (or, the blower,
  /// its levels) are there.
  bool can_buy(int k) const;

 private:
  void colour_tool(int k);
  void play(int clip);

  std::vector<int> bought;
  const std::array<std::string, 3> RewardNames{"GetHairDryer", "GetVacCleaner", "GetHeadGun"};
};
