// The meaning of a terminal's keys: shortcuts it can deliver, dismissal.

#include "platform/terminal/terminal_keys.h"

#include <cctype>

namespace platform::terminal {

namespace {

constexpr std::string_view kCommandPrefix = "Cmd+";
constexpr int kCtrlA = 1, kCtrlZ = 26;

bool Reserved(char letter) {
  const char upper = static_cast<char>(std::toupper(static_cast<unsigned char>(letter)));
  return kReservedControlLetters.find(upper) != std::string_view::npos;
}

}  // namespace

std::optional<std::string> ShortcutOfKey(int key) {
  if (key < kCtrlA || key > kCtrlZ) return std::nullopt;
  const char letter = static_cast<char>('A' + key - kCtrlA);
  if (Reserved(letter)) return std::nullopt;
  return std::string(kCommandPrefix) + letter;
}

bool IsDismissKey(int key, int enter_key) {
  return key == '\n' || key == '\r' || key == enter_key || key == ' ' || key == kKeyEscape;
}

}  // namespace platform::terminal
