#pragma once
// What a window shows, described once for every screen: its title, size and
// placement, its labels with the text they show, colour, alignment, box,
// room beside them, reading order and the caption that names them, and its
// menus with their texts, access keys, shortcuts written in the screen's
// notation, enabled state and standard commands. DescribeWindow builds it
// from the window and its menu bar: the one place that walks a window's
// controls. A screen only renders it and works none of it out again; what
// stays a screen's own is its look (a toolkit's widgets, a terminal's
// colours and cells) and which keys it can deliver.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/color.h"
#include "platform/label.h"
#include "platform/label_span.h"
#include "platform/menu_policy.h"

namespace platform {

class Label;
class MenuItem;
class Window;

// A label as a screen shows it. Lengths are in layout pixels (the unit of
// the window's layout records); each screen converts them to its own.
struct LabelDescription {
  const Label* label = nullptr;  // the label described, for a screen that follows its changes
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
};

// A menu bar, a menu or an entry, with every child, hidden ones too.
struct MenuDescription {
  MenuItem* item = nullptr;  // the item described: what a screen reports chosen
  std::string name;
  std::string text;        // as set, with its access-key marks
  std::string plain_text;  // without them
  char access_key = 0;     // 0 for none
  std::optional<std::string> shortcut;  // as set ("Cmd+Q"); set but empty is kept apart from never set
  std::string shown_shortcut;           // in the screen's notation ("Ctrl+Q"); empty where there is none
  bool separator = false;
  bool visible = true;
  bool enabled = true;
  StandardCommand command = StandardCommand::None;
  std::vector<MenuDescription> children;

  // The visible children, in order.
  std::vector<const MenuDescription*> VisibleChildren() const;
  // Whether a menu bar shows this menu: only where it keeps a visible entry
  // that is not a separator once Quit has gone where `quit` says (MenuIsShown).
  bool IsShown(QuitPlacement quit) const;
};

struct WindowDescription {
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

  // The description of `label`, or null where it is not one of this window's.
  const LabelDescription* Find(const Label& label) const;
};

// Everything `window` shows, its shortcuts written with `command_key` in
// place of "Cmd+" (see ShortcutNotation).
WindowDescription DescribeWindow(const Window& window, std::string_view command_key);
// One label of `window` as DescribeWindow describes it, but for its caption,
// which only the whole window's description names; for a screen that
// follows a change of one label.
LabelDescription DescribeLabel(const Window& window, const Label& label);
// A menu tree, its shortcuts written with `command_key`.
MenuDescription DescribeMenu(const MenuItem& item, std::string_view command_key);

// How a window's labels stand to each other: the description's parts, open
// for their own tests.

// The room a single-line label of `window` may draw its text in, in layout
// pixels: the window's width, less the boxes of the visible labels that
// share any of its rows, on either side of it.
Span LabelRoom(const Window& window, const Label& label);

// The order in which a screen reader meets a window's labels: row by row
// from the top (by their boxes' tops), from left to right within a row.
std::vector<const Label*> ReadingOrder(const Window& window);

// The label that names `label` for a screen reader: the nearest visible label
// that ends left of it on a row they share (a caption before its value), or
// none where no label stands before it.
const Label* CaptionOf(const Window& window, const Label& label);

}  // namespace platform
