#pragma once
// Draws a window, its menus and a message box in the terminal with curses:
// each box a curses window of its own, the window's labels at their layout
// positions in character cells (x / 7 columns, y / 16 rows), and, where the
// terminal is too small for something, a notice that says so instead of a cut
// drawing. Colours as near as the terminal has them; where it has none, green
// text is bold and red text underlined, and black stays plain.

#include <optional>
#include <string>
#include <string_view>

#include "platform/color.h"

namespace platform {
class Window;
}

namespace platform::terminal {

class MenuModel;

class TerminalPainter {
 public:
  TerminalPainter(std::string_view app_name, int colours);

  // Draws everything anew; `message` is the message box's text, if one is up.
  void Paint(const Window* window, const MenuModel& menu, const std::optional<std::string>& message);
  // Whether the last Paint showed the message box whole (else it is waiting).
  bool MessageShown() const { return message_shown_; }

 private:
  struct Box;
  int Look(Color colour);
  void PaintWindow(const Window& window, const MenuModel& menu);
  void PaintMenu(const MenuModel& menu, int y, int x);
  void PaintMessage(const std::string& text, int box_w, int box_h);
  void PaintNotice(const std::string& text);

  std::string app_name_;
  int colours_;
  int pairs_ = 0;
  int pair_of_[256] = {};
  bool message_shown_ = false;
};

}  // namespace platform::terminal
