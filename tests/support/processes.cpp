// Reading the process list with `ps -A -o pid= -o pgid= -o state=`: the same
// keywords in procps (Linux) and in BSD ps (macOS), the state's first letter
// Z for a zombie in both.

#include "support/processes.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>

namespace testing_support {

namespace {
struct Entry {
  pid_t pid = 0;
  pid_t group = 0;
  std::string state;
};

struct PipeCloser {
  void operator()(std::FILE* f) const { ::pclose(f); }
};

std::vector<Entry> ReadProcesses() {
  // ps's own stderr is kept: it says why, should it fail.
  std::unique_ptr<std::FILE, PipeCloser> ps(::popen("ps -A -o pid= -o pgid= -o state=", "r"));
  if (!ps) throw std::runtime_error("cannot start ps");
  std::string text;
  char buffer[4096];
  // read(2) rather than fread: a signal the test sends itself must not cut the list short.
  for (;;) {
    const ssize_t n = ::read(::fileno(ps.get()), buffer, sizeof buffer);
    if (n > 0) {
      text.append(buffer, static_cast<std::size_t>(n));
    } else if (n == 0 || errno != EINTR) {
      break;
    }
  }
  const int status = ::pclose(ps.release());
  std::vector<Entry> entries;
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) {
    std::istringstream fields(line);
    Entry entry;
    if (fields >> entry.pid >> entry.group >> entry.state) entries.push_back(entry);
  }
  // ps lists at least itself and its shell.
  if (status != 0 || entries.empty()) {
    throw std::runtime_error("ps -A failed (status " + std::to_string(status) + "): " + text);
  }
  return entries;
}

bool Ended(const Entry& entry) { return entry.state.front() == 'Z'; }
}  // namespace

bool Running(pid_t pid) {
  for (const Entry& entry : ReadProcesses()) {
    if (entry.pid == pid) return !Ended(entry);
  }
  return false;
}

std::vector<pid_t> RunningInGroup(pid_t group) {
  std::vector<pid_t> found;
  for (const Entry& entry : ReadProcesses()) {
    if (entry.group == group && !Ended(entry)) found.push_back(entry.pid);
  }
  return found;
}

bool GroupEnds(pid_t group, std::chrono::milliseconds within) {
  const auto until = std::chrono::steady_clock::now() + within;
  while (!RunningInGroup(group).empty()) {
    if (std::chrono::steady_clock::now() > until) return false;
    ::usleep(10'000);
  }
  return true;
}

int OpenDescriptors() {
  int open = 0;
  for (int fd = 0; fd < 1024; ++fd) open += ::fcntl(fd, F_GETFD) != -1;
  return open;
}

}  // namespace testing_support
