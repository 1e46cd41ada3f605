// The whole program in-process on the headless screen, from main's first
// step to its exit status, again and again: the cost of the program and our
// platform layer without any toolkit (the probe's process included; the probe
// benchmark gives that part alone). Prints "headless_run min median max" in
// milliseconds.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include "bundle_info.h"
#include "platform/headless/headless_screen.h"
#include "start/startup.h"

int main(int argc, char** argv) {
  const int runs = argc > 1 ? std::atoi(argv[1]) : 50;
  using platform::HeadlessScreen;
  std::vector<double> times;
  char name[] = "redodiraduv";
  char* args[] = {name, nullptr};
  for (int i = 0; i < runs + 3; ++i) {
    auto screen = std::make_shared<HeadlessScreen>(
        std::vector<HeadlessScreen::Action>{HeadlessScreen::Choose("FileQuit")});
    auto start = std::chrono::steady_clock::now();
    int status = startup::RunProcess(std::move(screen), kBundleInfo, 1, args, nullptr);
    double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    if (status != 0) {
      std::fprintf(stderr, "the run ended with status %d\n", status);
      return 1;
    }
    if (i >= 3) times.push_back(ms);  // the first runs warm the caches
  }
  std::sort(times.begin(), times.end());
  std::printf("headless_run %.3f %.3f %.3f\n", times.front(), times[times.size() / 2], times.back());
}
