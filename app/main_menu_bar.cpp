// The menu bar, built from its table on the first request.

#include "app/main_menu_bar.h"

#include <array>
#include <optional>
#include <span>
#include <string_view>

namespace {

struct MenuEntry {
  std::string_view name;
  std::string_view text;
  std::optional<std::string_view> shortcut;  // nullopt: not set; "": set, empty
  bool quits = false;
};

// Each menu first, then its entries in display order.
constexpr std::array<MenuEntry, 2> kFileMenu{{
    {"FileMenu", "&File", ""},
    {"FileQuit", "&Quit", "Cmd+Q", true},
}};

constexpr std::array<MenuEntry, 9> kEditMenu{{
    {"EditMenu", "&Edit", ""},
    {"EditUndo", "&Undo", "Cmd+Z"},
    {"EditSeparator1", "-", std::nullopt},
    {"EditCut", "Cu&t", "Cmd+X"},
    {"EditCopy", "&Copy", "Cmd+C"},
    {"EditPaste", "&Paste", "Cmd+V"},
    {"EditClear", "&Delete", ""},
    {"EditSeparator2", "-", std::nullopt},
    {"EditSelectAll", "Select &All", "Cmd+A"},
}};

platform::Ref<class MainMenuBar> slot;

platform::Ref<platform::MenuItem> NewEntry(const MenuEntry& entry) {
  platform::Ref<platform::MenuItem> item;
  if (entry.quits) {
    item = platform::Create<platform::QuitMenuItem>();
  } else {
    item = platform::Create<platform::MenuItem>();
  }
  item->Name(entry.name);
  item->AutoEnable(true);
  item->Text(entry.text);
  item->Visible(true);
  if (entry.shortcut) item->KeyboardShortcut(*entry.shortcut);
  return item;
}

// Appends the menu to the bar, then each entry to the menu, looked up anew.
void BuildMenu(platform::MenuBar& bar, std::span<const MenuEntry> menu) {
  bar.Append(NewEntry(menu.front()));
  for (const MenuEntry& entry : menu.subspan(1)) {
    bar.Child(menu.front().name)->Append(NewEntry(entry));
  }
}

}  // namespace

void MainMenuBar::Constructor() {
  Untitled0();
  Untitled1();
}

void MainMenuBar::Untitled0() { BuildMenu(*this, kFileMenu); }

void MainMenuBar::Untitled1() { BuildMenu(*this, kEditMenu); }

platform::Ref<class MainMenuBar> MainMenuBar() {
  if (!slot) {
    platform::Ref<class MainMenuBar> bar = platform::Create<class MainMenuBar>();
    bar->Constructor();
    slot = bar;
  }
  return slot;
}

void FinaliseMainMenuBar() {
  platform::Ref<class MainMenuBar> released = slot;
  slot = nullptr;
}
