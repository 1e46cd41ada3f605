// Reading /proc/PID/stat: the state (third field) and the process group (fifth).

#include "support/processes.h"

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <exception>
#include <fstream>
#include <sstream>
#include <string>

namespace testing_support {

namespace {
struct Stat {
  char state = 0;
  pid_t group = 0;
};

bool ReadStat(pid_t pid, Stat& stat) {
  std::ifstream file("/proc/" + std::to_string(pid) + "/stat");
  std::string text;
  try {
    text.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
  } catch (const std::exception&) {
    return false;  // the process ended while its file was read (ESRCH)
  }
  auto close = text.rfind(')');  // the command name may hold blanks and parentheses
  if (close == std::string::npos) return false;
  std::istringstream rest(text.substr(close + 1));
  pid_t parent;
  return static_cast<bool>(rest >> stat.state >> parent >> stat.group);
}
}  // namespace

bool CanReadProcesses() { return ::access("/proc/self/stat", R_OK) == 0; }

bool Running(pid_t pid) {
  Stat stat;
  return ReadStat(pid, stat) && stat.state != 'Z';
}

std::vector<pid_t> RunningInGroup(pid_t group) {
  std::vector<pid_t> found;
  DIR* proc = ::opendir("/proc");
  if (!proc) return found;
  while (dirent* entry = ::readdir(proc)) {
    char* end;
    long pid = std::strtol(entry->d_name, &end, 10);
    Stat stat;
    if (*end == '\0' && pid > 0 && ReadStat(static_cast<pid_t>(pid), stat) && stat.group == group &&
        stat.state != 'Z') {
      found.push_back(static_cast<pid_t>(pid));
    }
  }
  ::closedir(proc);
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
