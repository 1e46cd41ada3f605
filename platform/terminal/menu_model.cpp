// The terminal's menu state: open menu, selection, access keys.

#include "platform/terminal/menu_model.h"

#include <cctype>

#include "platform/menu_item.h"
#include "platform/menu_policy.h"

namespace platform::terminal {

namespace {
bool SameKey(char access, int key) {
  return access && key > 0 && key < 256 &&
         std::tolower(static_cast<unsigned char>(access)) == std::tolower(key);
}
}  // namespace

void MenuModel::SetBar(const MenuItem* bar) {
  if (bar != bar_) Close();
  bar_ = bar;
}

std::vector<MenuItem*> MenuModel::Menus() const { return bar_ ? VisibleChildren(*bar_) : std::vector<MenuItem*>{}; }

std::vector<MenuItem*> MenuModel::Entries() const {
  auto menus = Menus();
  if (open_ < 0 || open_ >= static_cast<int>(menus.size())) return {};
  return VisibleChildren(*menus[open_]);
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
    if (SameKey(menus[i]->AccessKey(), key)) {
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
    if (!entries[at]->IsSeparator()) {
      selected_ = at;
      return;
    }
  }
}

MenuItem* MenuModel::Press(Key key) {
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
      MenuItem* entry = entries[selected_];
      if (!entry->IsEnabled()) return nullptr;
      Close();
      return entry;
    }
  }
  return nullptr;
}

MenuItem* MenuModel::Type(int key) {
  if (!IsOpen()) return nullptr;
  for (MenuItem* entry : Entries()) {
    if (entry->IsSeparator() || !SameKey(entry->AccessKey(), key)) continue;
    if (!entry->IsEnabled()) return nullptr;
    Close();
    return entry;
  }
  return nullptr;
}

}  // namespace platform::terminal
