// Replays in links: the page's share sheet (or the clipboard) carries the replay being
// watched in the address's fragment, which no server sees; a page opened with such a
// fragment plays it once the menu shows, after checking it like any outside input.
#include "app/web/replay_share.h"

#include <emscripten.h>

#include <string>

#include "game/lang/ReplayTexts.h"
#include "game/replay/replay_files.h"
#include "game/replay/replay_format.h"
#include "game/replay/replay_run.h"

namespace app {

namespace {

// The page's side, in replay_link.js.
EM_JS(int, page_link_length, (), { return Module.updraftReplayLinkLength(); });
EM_JS(int, page_link_char, (int i), { return Module.updraftReplayLinkChar(i); });
EM_JS(void, page_link_done, (), { Module.updraftReplayLinkDone(); });
EM_JS(void, page_link_message, (const char* text),
      { Module.updraftReplayMessage(UTF8ToString(text)); });
EM_JS(void, page_replay_written, (const char* path),
      { Module.updraftFileWritten(UTF8ToString(path)); });
EM_JS(void, page_share, (const char* fragment, const char* copied),
      { Module.updraftShareReplay(UTF8ToString(fragment), UTF8ToString(copied)); });

// A link's text, at most what the largest replay takes.
constexpr int kMaxLink = static_cast<int>(game::replay::kMaxBytes / 3 * 4 + 8);

}  // namespace

void start_replay_links() {
  // The kept runs go to lasting storage with the saved settings' folder.
  game::replay::set_file_written_listener(
      [](const std::string& path) { page_replay_written(path.c_str()); });
  game::replay::set_share_handler([](const game::replay::Replay& r) {
    const std::string text = game::replay::to_base64url(game::replay::encode(r));
    page_share(text.c_str(), replay_texts::text(replay_texts::LinkCopied).c_str());
  });
}

void replay_link_scene_shown(const std::string& scene) {
  if (scene != "Menu") return;
  const int n = page_link_length();
  if (n < 0) return;  // the page was not opened with a replay
  std::string text, bytes, why;
  bool ok = n <= kMaxLink;
  for (int i = 0; ok && i < n; ++i) {
    const int c = page_link_char(i);
    ok = c > 0 && c < 128;
    text.push_back(static_cast<char>(c));
  }
  page_link_done();
  game::replay::Replay r;
  ok = ok && game::replay::from_base64url(text, bytes) && game::replay::decode(bytes, r, why);
  if (ok) {
    game::replay::watch_now(std::move(r), game::replay::Source::Shared);
    return;
  }
  const bool other = why.find("another version") != std::string::npos;
  page_link_message(
      replay_texts::text(other ? replay_texts::OtherVersion : replay_texts::BadLink).c_str());
}

}  // namespace app
