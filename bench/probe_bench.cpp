// The probe alone: the shell runner's way of running "sysctl -n hw.model"
// against the plainest way to run it through sh -c (posix_spawn, a pipe read
// to its end, waitpid), alternately, so both see the same machine; and the
// time from a stop request to the runner's return, for a command whose whole
// group ignores SIGTERM (it waits out the stop's grace period, then SIGKILL).
// Prints one line per measurement: "NAME min median max" in milliseconds.

#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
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

// A command that ignores SIGTERM, with all it starts, writes a file once it
// runs; a stop is then requested. The time from the request to the return.
double StopToEnd() {
  char folder[] = "/tmp/bench-stop-XXXXXX";
  if (!::mkdtemp(folder)) std::abort();
  const std::string started = std::string(folder) + "/started";
  int stop[2];
  if (::pipe(stop) != 0) std::abort();
  std::chrono::steady_clock::time_point asked;
  bool requested = false;
  std::thread request([&] {
    struct stat info;
    while (::stat(started.c_str(), &info) != 0) ::usleep(1000);
    asked = std::chrono::steady_clock::now();
    requested = true;
    const char byte = 1;
    if (::write(stop[1], &byte, 1) != 1) std::abort();
  });
  platform::RunShellCommand("trap '' TERM; : > " + started + "; while :; do sleep 0.05; done", {}, stop[0]);
  const auto ended = std::chrono::steady_clock::now();
  request.join();
  ::close(stop[0]);
  ::close(stop[1]);
  std::remove(started.c_str());
  ::rmdir(folder);
  if (!requested) std::abort();
  return std::chrono::duration<double, std::milli>(ended - asked).count();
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
  std::vector<double> stop;
  for (int i = 0; i < 20; ++i) stop.push_back(StopToEnd());
  Print("stop_to_end", stop);
}
