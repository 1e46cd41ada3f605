#pragma once
// What a window shows, described for a screen: its title, size and
// placement, its labels with the text they show, colour, alignment, box,
// room beside them, reading order and the caption that names them, and its
// menus with their texts, access keys, shortcuts as the screen shows them,
// enabled state and standard commands. The run time builds it (describe.h)
// from the live window in the screen's own terms (ScreenTraits, screen.h),
// once per change; a screen only draws it and reports what was chosen by
// the identifiers it carries. Plain data: nothing here reaches a live object.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/color.h"
#include "platform/label_span.h"
#include "platform/menu_policy.h"
#include "platform/text_align.h"

namespace platform {

// A label as a screen shows it. Lengths are in layout pixels (the unit of
// the window's layout records); each screen converts them to its own.
struct LabelDescription {
  std::string name;              // the name the window added it under
  std::string text;              // as shown (Label::ShownText)
  std::string whole_text;        // as the program set it, repaired for display: a screen reader's name for it
  Color color;
  TextAlign align = TextAlign::Left;
  std::int32_t left = 0, top = 0, width = 0, height = 0;  // its box, in layout pixels
  std::int32_t tab_index = 0;
  // Where a single-line label may draw a text wider than its box (LabelRoom), in layout pixels.
  Span room;
  bool multi_line = false;
  bool visible = true;
  bool enabled = true;
  // The label that names this one for a screen reader (an index into
  // WindowDescription::labels), or -1 (CaptionOf).
  int caption = -1;
  friend bool operator==(const LabelDescription&, const LabelDescription&) = default;
};

// A menu bar, a menu or an entry, with every child, hidden ones too.
struct MenuDescription {
  // What a screen reports chosen: the entry's place in its menu bar, counted
  // from the bar (0) through every entry before it, depth first.
  int id = 0;
  std::string name;
  std::string text;        // as set, with its access-key marks
  std::string plain_text;  // without them
  char access_key = 0;     // 0 for none
  int access_key_at = -1;  // where the access key stands in plain_text (bytes), -1 for none
  std::optional<std::string> shortcut;  // as set ("Cmd+Q"); set but empty is kept apart from never set
  // As the screen shows it ("Ctrl+Q"); empty where there is none or where
  // the screen cannot deliver its key (ShownShortcut).
  std::string shown_shortcut;
  bool separator = false;
  bool visible = true;
  bool enabled = true;
  StandardCommand command = StandardCommand::None;
  // Whether a menu bar shows this menu on the screen: only where it keeps a
  // visible entry that is not a separator once Quit has gone where the
  // screen puts it (IsShown).
  bool shown = true;
  std::vector<MenuDescription> children;

  // The visible children, in order.
  std::vector<const MenuDescription*> VisibleChildren() const;
  // Whether a menu bar shows this menu once Quit has gone where `quit` says.
  bool IsShown(QuitPlacement quit) const;
  // The entry below this one named `name`, depth first, or null.
  const MenuDescription* FindByName(std::string_view name) const;
  // The visible, enabled entry below this one whose shortcut is `shortcut`
  // ("Cmd+Q", letter case of the key ignored), depth first and not below a
  // hidden or disabled entry, or null. An empty shortcut is no key.
  const MenuDescription* FindShortcut(std::string_view shortcut) const;
  friend bool operator==(const MenuDescription&, const MenuDescription&) = default;
};

struct WindowDescription {
  // The window among those the run has shown; what a screen names it by.
  int id = 0;
  std::string class_name;
  std::string title;
  // The content area and its limits, in layout pixels.
  std::int32_t width = 0, height = 0;
  std::int32_t min_width = 0, min_height = 0, max_width = 0, max_height = 0;
  std::int32_t placement = 0;  // the code as set
  bool centred = false;        // placement says: centred on the main screen
  bool resizeable = true;
  bool close_button = true, minimize_button = true, maximize_button = true, full_screen_button = false;
  bool visible = true;
  bool has_back_color = false;
  Color back_color;
  // The labels in the order they were added.
  std::vector<LabelDescription> labels;
  // Indexes into labels in the order a screen reader meets them (ReadingOrder).
  std::vector<int> reading_order;
  std::optional<MenuDescription> menu_bar;
  bool menu_bar_visible = true;
  friend bool operator==(const WindowDescription&, const WindowDescription&) = default;
};

}  // namespace platform
