// The process's signals taken, and its standard descriptors made sure of.

#include "platform/process_start.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "platform/termination.h"

namespace platform {

namespace {

// Opens /dev/null on each of 0, 1 and 2 that is closed. open() takes the
// lowest free number, so going up from 0 each opening lands on its own number.
void OpenClosedStandardDescriptors() {
  for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd) {
    if (::fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
    const int opened = ::open("/dev/null", fd == STDIN_FILENO ? O_RDONLY : O_WRONLY);
    if (opened >= 0 && opened != fd) ::close(opened);  // not ours to keep under another number
  }
}

}  // namespace

void StartProcess() {
  NoteSignalsIgnoredAtStart();
  OwnSignals();  // opens no descriptor
  OpenClosedStandardDescriptors();
}

}  // namespace platform
