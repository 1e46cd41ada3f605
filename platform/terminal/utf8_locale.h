#pragma once
// The character locale a terminal's text needs: UTF-8, so that widths and
// output of "…", "↵" and other non-ASCII text are right. The user's own
// locale where it is UTF-8, else the first of a list of names that may exist
// on this system. Knows nothing of curses.

#include <array>
#include <span>
#include <string>

namespace platform::terminal {

// Tried in order where the user's locale is not UTF-8: "C.UTF-8" (glibc,
// musl, macOS 15), then the names older macOS releases have.
inline constexpr std::array<const char*, 3> kUtf8LocaleFallbacks{"C.UTF-8", "UTF-8", "en_US.UTF-8"};

// Sets LC_CTYPE from the environment, or from the first of `fallbacks` that
// this system has and that is UTF-8 where that is not. Returns the name in
// use; empty where no UTF-8 locale could be set (LC_CTYPE then stays the user's).
std::string UseUtf8CharacterLocale(std::span<const char* const> fallbacks = kUtf8LocaleFallbacks);

}  // namespace platform::terminal
