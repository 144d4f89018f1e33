// The menu's coin display. The balance is shared by every component that pays or spends coins.
// For now only the values it shares with other components.
#pragma once

class MoneyScript {
 public:
  /// Coin balance, mirror of "intCristals"; each change is saved at once. Reloaded at each menu
  /// start.
  static inline int intCristals = 0;
};
