#pragma once
// Menus: a MenuBar is a MenuItem whose children are the menus; a menu is a
// MenuItem whose children are its entries. A Text of "-" makes a separator and
// "&" marks the next letter as the access key ("&&" is a literal "&").
// KeyboardShortcut is "Cmd+" and one key; a shortcut that is set but empty is
// kept apart from one that was never set.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/object.h"

namespace platform {

class MenuItem : public Object {
 public:
  static constexpr ClassInfo kClassInfo{"MenuItem"};

  const std::string& Name() const { return name_; }
  void Name(std::string_view name) { name_ = name; }
  const std::string& Text() const { return text_; }
  void Text(std::string_view text) { text_ = text; }
  const std::optional<std::string>& KeyboardShortcut() const { return shortcut_; }
  void KeyboardShortcut(std::string_view shortcut) { shortcut_ = std::string(shortcut); }
  bool AutoEnable() const { return auto_enable_; }
  void AutoEnable(bool on) { auto_enable_ = on; }
  bool Visible() const { return visible_; }
  void Visible(bool on) { visible_ = on; }

  void Append(Ref<MenuItem> item);
  const std::vector<Ref<MenuItem>>& Children() const { return children_; }
  // A direct child by name, or none.
  Ref<MenuItem> Child(std::string_view name) const;
  // An item anywhere below this one, by name, or none.
  Ref<MenuItem> FindItem(std::string_view name) const;

  bool IsSeparator() const { return text_ == "-"; }
  // The text without its access-key marks, and the access key (0 for none),
  // as ReadAccessKey reads them.
  std::string PlainText() const;
  char AccessKey() const;

  // Whether choosing the item does something; the base item has no action.
  virtual bool HasAction() const { return false; }
  virtual void Action() {}
  // Automatic enabling: an AutoEnable entry is enabled when it has children
  // (a menu) or an action; nothing in the platform handles editing commands,
  // so plain AutoEnable entries stay disabled. Others are always enabled.
  bool IsEnabled() const;

 private:
  std::string name_;
  std::string text_;
  std::optional<std::string> shortcut_;
  bool auto_enable_ = false;
  bool visible_ = true;
  std::vector<Ref<MenuItem>> children_;
};

class MenuBar : public MenuItem {
 public:
  static constexpr ClassInfo kClassInfo{"MenuBar"};
};

// The entry whose own action ends the application.
class QuitMenuItem : public MenuItem {
 public:
  static constexpr ClassInfo kClassInfo{"QuitMenuItem"};
  bool HasAction() const override { return true; }
  void Action() override;
};

}  // namespace platform
