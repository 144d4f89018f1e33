// New-unlock notices for balloons 1 … 13: on the return to the menu after a score or mission
// goal is reached, a notice says that a balloon has become available, once per balloon; the
// shop button and the balloons tab wear a "new" badge while such a balloon waits unclaimed.
#pragma once

#include <array>

#include "engine/core/object.h"

class BallonsManager;
namespace eng::ui {
class Text;
}

class UnlockedInfromation : public eng::Behaviour<UnlockedInfromation> {
 public:
  /// Claimable but unclaimed balloons (shop badge). Recounted at each menu start.
  static inline int newThings = 0;
  /// The same count for the balloon-list badge; changes together with newThings.
  static inline int newBalloons = 0;

  // Scene-set references.
  /// The balloon shop, whose owned flags this loads when the menu is created.
  eng::Ref<BallonsManager> ballonsManager;
  /// The notice text and its panel.
  eng::Ref<eng::ui::Text> informText;
  eng::ObjectRef UnlockedInformationPanel;
  /// Badge on the shop button, shown while newThings > 0.
  eng::ObjectRef shopHasnew;
  /// Badge on the balloons tab, shown while newBalloons > 0.
  eng::ObjectRef hasNewBallImg;

  void awake() override;
  void start() override;
  void update(float dt) override;

  /// The notice panel's button: acknowledges the notice shown, then shows the next one.
  void GotIt();
  /// Loads the acknowledged marks 1 … 13.
  void isNewInformationCheck();
  /// Shows the pending notice with the highest number, if any.
  void ShowPanelCheck();
  /// Counts the balloons whose goal is reached but which are not owned.
  void smhtNewCheck();
  /// Saves the mark of the notice whose text is shown (none if the text matches none).
  void SaveAndCheckAgain();

  /// Whether notice k (1 … 13) has been acknowledged.
  bool acknowledged(int k) const;

 private:
  std::array<int, 14> isNewInformation{};
};
