// The headless screen as the default, for executables that run without any
// display: the tests and the in-process benchmark.

#include <memory>

#include "platform/headless/headless_screen.h"
#include "platform/runtime.h"

std::unique_ptr<platform::Screen> platform::OpenDefaultScreen() {
  return std::make_unique<HeadlessScreen>();
}
