// The probe alone: the shell runner's way of running "sysctl -n hw.model"
// against the plainest way to run it through sh -c (posix_spawn, a pipe read
// to its end, waitpid), alternately, so both see the same machine.
// Prints one line per way: "NAME min median max" in milliseconds.

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/command.h"

extern char** environ;

namespace {

constexpr const char* kProbe = "sysctl -n hw.model";

std::string PlainShell() {
  int fds[2];
  if (::pipe(fds) != 0) std::abort();
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
  posix_spawn_file_actions_addclose(&actions, fds[0]);
  char sh[] = "/bin/sh", dash_c[] = "-c", command[] = "sysctl -n hw.model";
  char* argv[] = {sh, dash_c, command, nullptr};
  pid_t pid;
  if (posix_spawn(&pid, "/bin/sh", &actions, nullptr, argv, environ) != 0) std::abort();
  posix_spawn_file_actions_destroy(&actions);
  ::close(fds[1]);
  std::string output;
  char buffer[4096];
  for (ssize_t n; (n = ::read(fds[0], buffer, sizeof buffer)) > 0;) output.append(buffer, n);
  ::close(fds[0]);
  int status;
  ::waitpid(pid, &status, 0);
  return output;
}

template <class F>
double Milliseconds(F&& f) {
  auto start = std::chrono::steady_clock::now();
  f();
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

void Print(const char* name, std::vector<double> times) {
  std::sort(times.begin(), times.end());
  std::printf("%s %.3f %.3f %.3f\n", name, times.front(), times[times.size() / 2], times.back());
}

}  // namespace

int main(int argc, char** argv) {
  const int runs = argc > 1 ? std::atoi(argv[1]) : 50;
  std::vector<double> runner, plain;
  for (int i = 0; i < 3; ++i) platform::RunShellCommand(kProbe), PlainShell();  // warm the caches
  for (int i = 0; i < runs; ++i) {
    runner.push_back(Milliseconds([] { platform::RunShellCommand(kProbe); }));
    plain.push_back(Milliseconds([] { PlainShell(); }));
  }
  Print("shell_runner", runner);
  Print("plain_sh_c", plain);
}
