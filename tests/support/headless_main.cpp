// The whole program as a process of its own on the headless screen: every
// message is answered with OK, then the user closes the window.

#include <memory>

#include "app/startup.h"
#include "bundle_info.h"
#include "platform/headless/headless_screen.h"

int main(int argc, char** argv, char** envp) {
  return startup::RunProcess(std::make_shared<platform::HeadlessScreen>(), kBundleInfo, argc, argv, envp);
}
