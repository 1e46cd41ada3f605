// How an installed program chooses its screen: the native one where a display
// can be reached, else the terminal one where standard input and output are a
// terminal; otherwise it says why and stops.

#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/application.h"
#include "platform/runtime.h"
#include "platform/screen.h"
#include "platform/terminal/terminal_screen.h"
#include "platform/wx/wx_screen.h"

std::unique_ptr<platform::Screen> platform::OpenDefaultScreen() {
  std::string no_window, no_terminal;
  if (auto screen = OpenWxScreen(no_window)) return screen;
  if (auto screen = OpenTerminalScreen(no_terminal)) return screen;
  std::string name(ApplicationBundle().name);
  std::fprintf(stderr, "%s: cannot open a window (%s), nor draw one in a terminal (%s).\n", name.c_str(),
               no_window.c_str(), no_terminal.c_str());
  std::exit(EXIT_FAILURE);
}
