// The menu's coin display: the balance in figures beside a spinning coin. The balance is
// shared by every component that pays or spends coins.
#pragma once

#include "engine/core/object.h"

namespace eng::ui {
class Text;
}

class MoneyScript : public eng::Behaviour<MoneyScript> {
 public:
  /// Coin balance, mirror of "intCristals"; each change is saved at once. Reloaded at each menu
  /// start.
  static inline int intCristals = 0;
  /// Shows the balance.
  eng::Ref<eng::ui::Text> intCristalsText;
  /// The coin icon, turning about the vertical axis.
  eng::ObjectRef cristal;

  void update(float dt) override;

  /// intCristals = saved "intCristals" (the menu calls it when it is created).
  void LoadMoney();
};
