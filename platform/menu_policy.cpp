// The menu policy every screen shares: visible entries, shortcut notation,
// standard commands, the menus a bar shows.

#include "platform/menu_policy.h"

#include <array>
#include <utility>

#include "platform/menu_item.h"
#include "platform/text.h"

namespace platform {

namespace {
constexpr std::string_view kCommandKey = "Cmd+";

constexpr std::array<std::pair<std::string_view, StandardCommand>, 5> kStandardShortcuts{{
    {"Cmd+Z", StandardCommand::Undo},
    {"Cmd+X", StandardCommand::Cut},
    {"Cmd+C", StandardCommand::Copy},
    {"Cmd+V", StandardCommand::Paste},
    {"Cmd+A", StandardCommand::SelectAll},
}};
}  // namespace

std::vector<MenuItem*> VisibleChildren(const MenuItem& item) {
  std::vector<MenuItem*> visible;
  for (const auto& child : item.Children()) {
    if (child->Visible()) visible.push_back(child.get());
  }
  return visible;
}

std::string ShortcutNotation(std::string_view shortcut, std::string_view command_key) {
  if (!shortcut.starts_with(kCommandKey)) return std::string(shortcut);
  std::string written(command_key);
  written.append(shortcut.substr(kCommandKey.size()));
  return written;
}

StandardCommand StandardCommandOf(const MenuItem& item) {
  if (dynamic_cast<const QuitMenuItem*>(&item)) return StandardCommand::Quit;
  if (item.IsSeparator() || !item.Children().empty()) return StandardCommand::None;
  const auto& shortcut = item.KeyboardShortcut();
  if (shortcut && !shortcut->empty()) {
    for (const auto& [standard, command] : kStandardShortcuts) {
      if (EqualIgnoringCase(*shortcut, standard)) return command;
    }
    return StandardCommand::None;
  }
  return item.PlainText() == "Delete" ? StandardCommand::Delete : StandardCommand::None;
}

bool MenuIsShown(const MenuItem& menu, QuitPlacement quit) {
  for (const MenuItem* entry : VisibleChildren(menu)) {
    if (entry->IsSeparator()) continue;
    switch (quit) {
      case QuitPlacement::InItsMenu: return true;
      case QuitPlacement::ApplicationMenu:
        if (StandardCommandOf(*entry) != StandardCommand::Quit) return true;
        break;
    }
  }
  return false;
}

}  // namespace platform
