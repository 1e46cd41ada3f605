#pragma once
// A temporary file that a command under test writes a process id to (`echo
// $$ > FILE`), so that a test can find what the command left behind; and the
// commands that name such files by mark.

#include <sys/types.h>

#include <string>

namespace testing_support {

class PidFile {
 public:
  PidFile();
  ~PidFile();
  PidFile(const PidFile&) = delete;
  PidFile& operator=(const PidFile&) = delete;
  const char* path() const { return path_; }
  // The process id written to it, or 0 while none is.
  pid_t Read() const;

 private:
  char path_[40] = "/tmp/redodiraduv-pid-XXXXXX";
};

// `command` with each @GROUP@ and @ESCAPED@ replaced by the path of `group`
// and of `escaped`.
std::string WithFiles(std::string command, const PidFile& group, const PidFile& escaped);

}  // namespace testing_support
