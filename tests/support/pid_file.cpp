// Process-id files for the tests' commands.

#include "support/pid_file.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string_view>
#include <utility>

namespace testing_support {

PidFile::PidFile() {
  const int fd = ::mkstemp(path_);
  if (fd >= 0) ::close(fd);
}

PidFile::~PidFile() { std::remove(path_); }

pid_t PidFile::Read() const {
  pid_t pid = 0;
  std::ifstream(path_) >> pid;
  return pid;
}

std::string WithFiles(std::string command, const PidFile& group, const PidFile& escaped) {
  for (auto [mark, path] : {std::pair{"@GROUP@", group.path()}, std::pair{"@ESCAPED@", escaped.path()}}) {
    const std::size_t length = std::string_view(mark).size();
    for (std::size_t at; (at = command.find(mark)) != std::string::npos;) command.replace(at, length, path);
  }
  return command;
}

}  // namespace testing_support
