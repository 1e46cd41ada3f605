// The process entry: opens the screen the program is shown on (a native
// window where a display can be reached, else the terminal) and runs the
// whole program with the version information the build recorded.

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "bundle_info.h"
#include "platform/process_start.h"
#include "platform/screen.h"
#include "platform/terminal/terminal_screen.h"
#include "platform/wx/wx_screen.h"
#include "start/startup.h"

int main(int argc, char** argv, char** envp) {
  platform::StartProcess();  // before anything opens a descriptor
  std::string no_window, no_terminal;
  std::shared_ptr<platform::Screen> screen = platform::OpenWxScreen(kBundleInfo, no_window);
  if (!screen) screen = platform::OpenTerminalScreen(kBundleInfo.name, no_terminal);
  if (!screen) {
    std::fprintf(stderr, "%s: cannot open a window (%s), nor draw one in a terminal (%s).\n",
                 std::string(kBundleInfo.name).c_str(), no_window.c_str(), no_terminal.c_str());
    return EXIT_FAILURE;
  }
  return startup::RunProcess(std::move(screen), kBundleInfo, argc, argv, envp);
}
