// Choosing a UTF-8 character locale for the terminal.

#include "platform/terminal/utf8_locale.h"

#include <langinfo.h>

#include <clocale>
#include <string_view>

namespace platform::terminal {

namespace {
// Reads the codeset of whatever LC_CTYPE is set now, so it is asked only after each setlocale;
// accepts the spellings "UTF-8" and "utf8".
bool IsUtf8() {
  const char* codeset = ::nl_langinfo(CODESET);
  return codeset && (std::string_view(codeset) == "UTF-8" || std::string_view(codeset) == "utf8");
}
}  // namespace

std::string UseUtf8CharacterLocale(std::span<const char* const> fallbacks) {
  const char* own = std::setlocale(LC_CTYPE, "");
  if (own && IsUtf8()) return own;
  // Copied because the next setlocale call may overwrite the string that `own` points at.
  const std::string users = own ? own : "C";
  for (const char* name : fallbacks) {
    if (std::setlocale(LC_CTYPE, name) && IsUtf8()) return name;
  }
  // No fallback was UTF-8, so the user's locale is put back.
  std::setlocale(LC_CTYPE, users.c_str());
  return {};
}

}  // namespace platform::terminal
