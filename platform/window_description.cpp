// What a screen asks of a description: the visible children, whether a menu
// is shown, and the entry a name or a shortcut stands for.

#include "platform/window_description.h"

#include "platform/text.h"

namespace platform {

std::vector<const MenuDescription*> MenuDescription::VisibleChildren() const {
  std::vector<const MenuDescription*> visible;
  for (const MenuDescription& child : children) {
    if (child.visible) visible.push_back(&child);
  }
  return visible;
}

bool MenuDescription::IsShown(QuitPlacement quit) const {
  for (const MenuDescription* entry : VisibleChildren()) {
    if (entry->separator) continue;
    switch (quit) {
      case QuitPlacement::InItsMenu: return true;
      case QuitPlacement::ApplicationMenu:
        if (entry->command != StandardCommand::Quit) return true;
        break;
    }
  }
  return false;
}

const MenuDescription* MenuDescription::FindByName(std::string_view wanted) const {
  for (const MenuDescription& child : children) {
    if (child.name == wanted) return &child;
    if (const MenuDescription* below = child.FindByName(wanted)) return below;
  }
  return nullptr;
}

const MenuDescription* MenuDescription::FindShortcut(std::string_view wanted) const {
  for (const MenuDescription& child : children) {
    if (!child.visible || !child.enabled) continue;
    if (child.shortcut && !child.shortcut->empty() && EqualIgnoringCase(*child.shortcut, wanted)) return &child;
    if (const MenuDescription* below = child.FindShortcut(wanted)) return below;
  }
  return nullptr;
}

}  // namespace platform
