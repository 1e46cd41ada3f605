#pragma once
// The state of a terminal's menu bar: which menu is open and which entry is
// selected, kept within bounds after every key and on an enabled entry where
// there is one; access keys open a menu (Alt with the key) and, in an open
// menu, choose its entry, as native menus do. It works on the menu bar's
// description (window_description.h). Knows nothing of curses.

#include <optional>
#include <vector>

#include "platform/window_description.h"

namespace platform::terminal {

class MenuModel {
 public:
  enum class Key { Down, Up, Left, Right, Choose, Close };

  // The bar whose visible menus are shown, as it is now, and the window it
  // belongs to (WindowDescription::id); none: no menus. The open menu stays
  // open while its own window's bar is described anew; another window's bar,
  // or none, closes it.
  void SetBar(std::optional<MenuDescription> bar, int window);

  bool IsOpen() const { return open_ >= 0; }
  int OpenIndex() const { return open_; }
  // The entry selected in the open menu (an index into Entries()), or -1.
  int Selected() const { return selected_; }
  std::vector<const MenuDescription*> Menus() const;
  // The visible entries of the open menu.
  std::vector<const MenuDescription*> Entries() const;

  // Opens the menu at `index` (wrapping around) with its first entry that is
  // not a separator selected.
  void Open(int index);
  void Close();
  // Opens the menu whose access key is `key` (letter case ignored); false if none.
  bool OpenWithAccessKey(int key);

  // A navigation key in the open menu; returns the entry chosen (enabled), or null.
  const MenuDescription* Press(Key key);
  // A character typed in the open menu: the enabled entry with that access
  // key is chosen and the menu closes; null where there is none.
  const MenuDescription* Type(int key);

 private:
  void Select(int from, int step);

  std::optional<MenuDescription> bar_;
  int window_ = 0;
  int open_ = -1;
  int selected_ = -1;
};

}  // namespace platform::terminal
