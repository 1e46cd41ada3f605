// Menu items: the tree, access keys and automatic enabling.

#include "platform/menu_item.h"

#include "platform/layout_record.h"
#include "platform/menu_policy.h"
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

std::string MenuItem::PlainText() const { return ReadAccessKey(text_).plain_text; }

char MenuItem::AccessKey() const { return ReadAccessKey(text_).key; }

bool MenuItem::IsEnabled() const {
  if (!auto_enable_) return true;
  return !children_.empty() || HasAction();
}

void QuitMenuItem::Action() { run_state::Quit(); }

}  // namespace platform
