#pragma once
// What every screen shows alike of a menu entry, worked out from its text and
// shortcut alone: the access key an "&" marks and where it stands, how a
// "Cmd+" shortcut is written in a screen's notation and whether it is shown
// at all, and the standard commands a native toolkit places, labels and
// enables itself. Knows no menu object: the description is built from these.

#include <string>
#include <string_view>

namespace platform {

enum class StandardCommand { None, Quit, Undo, Cut, Copy, Paste, Delete, SelectAll };

// Where a screen shows the Quit entry: in its own menu, or in the
// application menu (macOS), which takes Quit out of the menu it was put in.
enum class QuitPlacement { InItsMenu, ApplicationMenu };

// A menu text read for its marks: "&" marks the next character as the
// access key, "&&" is a literal "&", and an "&" at the very end stays.
struct AccessKeyMarks {
  std::string plain_text;  // the text without its marks
  char key = 0;            // the first byte of the marked character; 0 for none
  int at = -1;             // where the marked character starts in plain_text (bytes), -1 for none
};
AccessKeyMarks ReadAccessKey(std::string_view text);

// "Cmd+Q" written with the screen's command key, for instance "Ctrl+Q";
// a shortcut without "Cmd+" is returned as it is.
std::string ShortcutNotation(std::string_view shortcut, std::string_view command_key);

// The shortcut a menu entry shows on a screen: `shortcut` in the screen's
// notation, or nothing (empty) where there is none or where it is "Cmd+" and
// a letter among `undeliverable` (upper case), the letters whose Ctrl key the
// screen cannot deliver: a shortcut is shown only where pressing it does
// what the entry says.
std::string ShownShortcut(std::string_view shortcut, std::string_view command_key, std::string_view undeliverable);

// The standard command an entry's shortcut stands for ("Cmd+C" is Copy,
// letter case ignored), or None.
StandardCommand StandardCommandOfShortcut(std::string_view shortcut);

}  // namespace platform
