// How an installed program chooses its screen: the native one where a display
// can be reached; otherwise it says why and stops.

#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/application.h"
#include "platform/runtime.h"
#include "platform/screen.h"
#include "platform/wx/wx_screen.h"

std::unique_ptr<platform::Screen> platform::OpenDefaultScreen() {
  std::string why;
  if (auto screen = OpenWxScreen(why)) return screen;
  std::string name(ApplicationBundle().name);
  std::fprintf(stderr, "%s: cannot open a window: %s.\n", name.c_str(), why.c_str());
  std::exit(EXIT_FAILURE);
}
