// Writing piece by piece, each piece only where poll says it is taken, and
// the notes said about it, each on a line of its own.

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

Note& Note::operator<<(std::string_view text) {
  for (char c : text) {
    if (length_ == sizeof text_) break;
    text_[length_++] = c;
  }
  return *this;
}

Note& Note::operator<<(unsigned long long number) {
  char digits[24];
  std::size_t at = sizeof digits;
  do {
    digits[--at] = static_cast<char>('0' + number % 10);
    number /= 10;
  } while (number > 0);
  return *this << std::string_view(digits + at, sizeof digits - at);
}

bool WriteNote(int fd, LineEnd& line, const Note& note, int patience_ms) {
  char text[sizeof(Note) + 2];
  std::size_t length = 0;
  if (line.Open()) text[length++] = '\n';
  for (char c : note.Text()) text[length++] = c;
  text[length++] = '\n';
  const std::size_t written = WriteWithoutWaiting(fd, text, length, patience_ms);
  line.Wrote(text, written);
  return written == length;
}

}  // namespace platform
