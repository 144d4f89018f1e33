// The texts of replays (watching, the buttons that start it, sharing), in both languages.
#pragma once

#include <string>

namespace replay_texts {

enum Id {
  Replay,        ///< the watching bar's title
  BestRun,       ///< the menu's button
  WatchRun,      ///< the loss card's button
  Over,          ///< the replay has played to its end
  Again,         ///< watch it again
  Differs,       ///< it played out otherwise than it was flown
  Share,         ///< the browser's share button
  LinkCopied,    ///< the link went to the clipboard
  BadLink,       ///< a shared link that is not a replay
  OtherVersion,  ///< a replay of another version of the game
  Count
};

/// Text `id` in the current language (MyLangSystem.langNum: 0 Russian, 1 English).
const std::string& text(Id id);
/// Text `id` in language `lang`.
const std::string& text(Id id, int lang);

}  // namespace replay_texts
