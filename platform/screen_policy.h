#pragma once
// What every screen does alike, decided once: which menus and entries are
// shown, how a "Cmd+" shortcut is written in a screen's own notation, and
// which entries are standard commands that a native toolkit places, labels
// and enables itself.

#include <string>
#include <string_view>
#include <vector>

namespace platform {

class MenuItem;

// The visible children of a menu bar or menu, in order.
std::vector<MenuItem*> VisibleChildren(const MenuItem& item);

// "Cmd+Q" written with the screen's command key, for instance "Ctrl+Q";
// a shortcut without "Cmd+" is returned as it is.
std::string ShortcutNotation(std::string_view shortcut, std::string_view command_key);

enum class StandardCommand { None, Quit, Undo, Cut, Copy, Paste, Delete, SelectAll };

// The quit item by its class; the editing commands by their standard
// shortcut, and Delete, which has none on the Mac, by its standard name.
StandardCommand StandardCommandOf(const MenuItem& item);

}  // namespace platform
