// Writing piece by piece, each piece only where poll says it is taken.

#include "platform/error_output.h"

#include <poll.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>

namespace platform {

namespace {
// A pipe that polls writable takes PIPE_BUF bytes without blocking (512 on
// macOS); a terminal, 256 on Linux (its wake-up threshold).
constexpr std::size_t kPiece = 256;

long long NowMs() {
  timespec now{};
  ::clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<long long>(now.tv_sec) * 1000 + now.tv_nsec / 1'000'000;
}
}  // namespace

std::size_t WriteWithoutWaiting(int fd, const char* data, std::size_t length, int patience_ms) {
  std::size_t written = 0;
  const long long until = NowMs() + patience_ms;
  while (written < length) {
    const long long left = until - NowMs();
    pollfd out{fd, POLLOUT, 0};
    const int ready = ::poll(&out, 1, left > 0 ? static_cast<int>(left) : 0);
    if (ready < 0 && errno == EINTR) continue;  // the deadline stands
    if (ready <= 0 || !(out.revents & POLLOUT)) break;  // not taken in time, or gone
    const std::size_t piece = length - written < kPiece ? length - written : kPiece;
    const ssize_t n = ::write(fd, data + written, piece);
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
    if (n <= 0) break;
    written += static_cast<std::size_t>(n);
  }
  return written;
}

}  // namespace platform
