// The terminal's menu state: open menu, selection, access keys.

#include "platform/terminal/menu_model.h"

#include <cctype>


namespace platform::terminal {

namespace {
bool SameKey(char access, int key) {
  return access && key > 0 && key < 256 &&
         std::tolower(static_cast<unsigned char>(access)) == std::tolower(key);
}
}  // namespace

void MenuModel::SetBar(std::optional<MenuDescription> bar, int window) {
  if (!bar || !bar_ || window != window_) Close();
  bar_ = std::move(bar);
  window_ = window;
}

std::vector<const MenuDescription*> MenuModel::Menus() const {
  return bar_ ? bar_->VisibleChildren() : std::vector<const MenuDescription*>{};
}

std::vector<const MenuDescription*> MenuModel::Entries() const {
  auto menus = Menus();
  if (open_ < 0 || open_ >= static_cast<int>(menus.size())) return {};
  return menus[open_]->VisibleChildren();
}

void MenuModel::Open(int index) {
  const int count = static_cast<int>(Menus().size());
  if (count == 0) return Close();
  open_ = ((index % count) + count) % count;
  Select(-1, +1);
}

void MenuModel::Close() {
  open_ = -1;
  selected_ = -1;
}

bool MenuModel::OpenWithAccessKey(int key) {
  auto menus = Menus();
  for (int i = 0; i < static_cast<int>(menus.size()); ++i) {
    if (SameKey(menus[i]->access_key, key)) {
      Open(i);
      return true;
    }
  }
  return false;
}

// From `from`, the next entry in `step`'s direction that is not a separator,
// wrapping around; -1 where the menu has none.
void MenuModel::Select(int from, int step) {
  auto entries = Entries();
  const int count = static_cast<int>(entries.size());
  selected_ = -1;
  for (int tries = 1; tries <= count; ++tries) {
    const int at = (((from + step * tries) % count) + count) % count;
    if (!entries[at]->separator) {
      selected_ = at;
      return;
    }
  }
}

const MenuDescription* MenuModel::Press(Key key) {
  if (!IsOpen()) return nullptr;
  switch (key) {
    case Key::Down: Select(selected_, +1); return nullptr;
    case Key::Up: Select(selected_ < 0 ? 0 : selected_, -1); return nullptr;
    case Key::Right: Open(open_ + 1); return nullptr;
    case Key::Left: Open(open_ - 1); return nullptr;
    case Key::Close: Close(); return nullptr;
    case Key::Choose: {
      auto entries = Entries();
      if (selected_ < 0 || selected_ >= static_cast<int>(entries.size())) return nullptr;
      const MenuDescription* entry = entries[selected_];
      if (!entry->enabled) return nullptr;
      Close();
      return entry;
    }
  }
  return nullptr;
}

const MenuDescription* MenuModel::Type(int key) {
  if (!IsOpen()) return nullptr;
  for (const MenuDescription* entry : Entries()) {
    if (entry->separator || !SameKey(entry->access_key, key)) continue;
    if (!entry->enabled) return nullptr;
    Close();
    return entry;
  }
  return nullptr;
}

}  // namespace platform::terminal
