// Menu items: the tree, access keys, automatic enabling and shortcut lookup.

#include "platform/menu_item.h"

#include "platform/layout_record.h"
#include "platform/run_state.h"

namespace platform {

void MenuItem::Append(Ref<MenuItem> item) {
  if (!item) throw NilObjectException("Append was given a missing menu item");
  children_.push_back(std::move(item));
}

Ref<MenuItem> MenuItem::Child(std::string_view name) const {
  for (const auto& child : children_) {
    if (child->Name() == name) return child;
  }
  return nullptr;
}

Ref<MenuItem> MenuItem::FindItem(std::string_view name) const {
  for (const auto& child : children_) {
    if (child->Name() == name) return child;
    if (auto below = child->FindItem(name)) return below;
  }
  return nullptr;
}

std::string MenuItem::PlainText() const {
  std::string plain;
  for (std::size_t i = 0; i < text_.size(); ++i) {
    if (text_[i] == '&' && i + 1 < text_.size()) ++i;
    plain += text_[i];
  }
  return plain;
}

char MenuItem::AccessKey() const {
  for (std::size_t i = 0; i + 1 < text_.size(); ++i) {
    if (text_[i] != '&') continue;
    if (text_[i + 1] != '&') return text_[i + 1];
    ++i;
  }
  return 0;
}

bool MenuItem::IsEnabled() const {
  if (!auto_enable_) return true;
  return !children_.empty() || HasAction();
}

Ref<MenuItem> MenuItem::FindShortcut(std::string_view shortcut) const {
  for (const auto& child : children_) {
    if (!child->Visible() || !child->IsEnabled()) continue;
    const auto& own = child->KeyboardShortcut();
    if (own && !own->empty() && EqualIgnoringCase(*own, shortcut)) return child;
    if (auto below = child->FindShortcut(shortcut)) return below;
  }
  return nullptr;
}

void QuitMenuItem::Action() { run_state::Quit(); }

}  // namespace platform
