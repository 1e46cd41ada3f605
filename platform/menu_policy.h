#pragma once
// What every screen decides alike about menus: which entries are shown, how
// a "Cmd+" shortcut is written in a screen's own notation, which entries are
// standard commands that a native toolkit places, labels and enables itself,
// and which menus a menu bar shows once Quit has gone where the screen puts it.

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

// Where a screen shows the Quit entry: in its own menu, or in the
// application menu (macOS), which takes Quit out of the menu it was put in.
enum class QuitPlacement { InItsMenu, ApplicationMenu };

// Whether a menu bar shows `menu`: only where it keeps a visible entry that
// is not a separator once Quit has gone where `quit` says, so a File menu
// holding only Quit is not shown on macOS.
bool MenuIsShown(const MenuItem& menu, QuitPlacement quit);

}  // namespace platform
