// The whole program as a process of its own on the headless screen: every
// message is answered with OK, then the user closes the window. What the
// screen recorded is written to standard output once the run has ended, one
// line per visible effect, for the scripted tests to read.

#include <cstdio>
#include <memory>
#include <string>

#include "bundle_info.h"
#include "platform/headless/headless_screen.h"
#include "start/startup.h"

int main(int argc, char** argv, char** envp) {
  auto screen = std::make_shared<platform::HeadlessScreen>();
  const int status = startup::RunProcess(screen, kBundleInfo, argc, argv, envp);
  for (const std::string& line : screen->Record()) std::printf("%s\n", line.c_str());
  std::fflush(stdout);
  return status;
}
