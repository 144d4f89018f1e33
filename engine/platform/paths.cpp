#include "engine/platform/paths.h"

#include <SDL.h>
#include <sys/stat.h>

#include "engine/core/files.h"

namespace eng {

namespace {
// Packaged files are level data of a few kilobytes: a larger one is not ours.
}  // namespace

std::string executable_dir() {
  char* base = SDL_GetBasePath();
  if (!base) return {};
  std::string dir = base;
  SDL_free(base);
  return dir;
}

bool read_text_file(const std::string& path, std::string* out, std::string* why) {
  std::string reason;
  const bool ok = read_regular_file(path, kMaxTextFileBytes, *out, reason);
  if (!ok && why) *why = reason;
  return ok;
}

bool file_exists(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0;
}

}  // namespace eng
