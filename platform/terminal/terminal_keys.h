#pragma once
// What the keys a terminal delivers mean: which Ctrl+letter reaches the
// program as a Command shortcut, what the terminal says of itself for the
// descriptions made for it (its notation, the letters it keeps), which keys
// dismiss a message, and when reads that yield nothing mean the terminal's
// input has ended. The terminal keeps some Ctrl+letters for itself (Ctrl+C
// ends the run; Ctrl+H, Ctrl+I, Ctrl+J and Ctrl+M arrive as Backspace, Tab
// and Return): a shortcut on one of those is neither shown nor served. Knows
// nothing of curses.

#include <optional>
#include <string>
#include <string_view>

#include "platform/screen.h"

namespace platform::terminal {

// The byte Ctrl+C sends where the terminal does not turn it into SIGINT.
inline constexpr int kKeyCtrlC = 3;
inline constexpr int kKeyEscape = 27;

// The Ctrl+letters the terminal keeps for itself, in upper case.
inline constexpr std::string_view kReservedControlLetters = "CHIJM";

// The Command shortcut ("Cmd+Q") a key read from the terminal stands for, or
// nothing: only an unreserved Ctrl+letter stands for one.
std::optional<std::string> ShortcutOfKey(int key);

// The terminal as a screen that describes its menus: "Cmd+" shortcuts are
// written with Ctrl, the key it delivers them with, and those on the letters
// it keeps are not shown.
inline constexpr ScreenTraits kTerminalTraits{"Ctrl+", kReservedControlLetters, QuitPlacement::InItsMenu};

// Tells the terminal's input ending from one read of a ready terminal that
// yields no key: that alone is no end (another process on the same terminal
// may have taken the byte first), only kEmptyReadsMeanEnd of them in a row are.
class EmptyReads {
 public:
  static constexpr int kEmptyReadsMeanEnd = 3;
  // Counts one read of a terminal that said it was ready; true once its
  // input has ended.
  bool Ended(bool yielded_key) {
    empty_ = yielded_key ? 0 : empty_ + 1;
    return empty_ >= kEmptyReadsMeanEnd;
  }
  // The terminal gave a key, or nothing was ready in a while.
  void Reset() { empty_ = 0; }

 private:
  int empty_ = 0;
};

// Return, Space and Escape dismiss a message box, as its OK button would.
// `enter_key` is what the terminal library names its Enter key.
bool IsDismissKey(int key, int enter_key);

}  // namespace platform::terminal
