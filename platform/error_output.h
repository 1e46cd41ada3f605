#pragma once
// Writing out to a descriptor that nobody may be reading (standard error as
// a pipe whose reader never reads): what cannot be written soon is dropped
// instead of holding up the run, and the caller says so where it still can,
// in a note of its own that always stands on a line of its own.

#include <cstddef>
#include <string_view>

namespace platform {

// Writes `data` to `fd` in pieces, each only once poll says the descriptor
// takes it (a piece small enough that a pipe or terminal that polls writable
// takes it whole), and stops once `patience_ms` milliseconds have passed
// since the call. Returns how many bytes were written.
// Never blocks longer than that, whatever the descriptor's blocking mode.
// Async-signal-safe.
std::size_t WriteWithoutWaiting(int fd, const char* data, std::size_t length, int patience_ms);

// Whether what was written to a descriptor so far ends in the middle of a
// line: a note written after it must start a line of its own first.
class LineEnd {
 public:
  // `data` is what was just written (the bytes actually taken).
  void Wrote(const char* data, std::size_t length) {
    if (length) open_ = data[length - 1] != '\n';
  }
  bool Open() const { return open_; }

 private:
  bool open_ = false;
};

// A note of the program's own about what it wrote ("[12 more bytes of
// standard error were dropped]"), put together without allocating
// (async-signal-safe); its text holds no line end. What does not fit is cut.
class Note {
 public:
  Note& operator<<(std::string_view text);
  Note& operator<<(unsigned long long number);
  std::string_view Text() const { return {text_, length_}; }

 private:
  char text_[240];
  std::size_t length_ = 0;
};

// Writes `note` to `fd` as one piece on a line of its own: a line end before
// it where what came before (`line`) ends mid-line, none where it ends a
// line or nothing came, and a line end after it; `line` then says where what
// was written ends. Only as WriteWithoutWaiting writes; returns whether it
// was written whole. Async-signal-safe.
bool WriteNote(int fd, LineEnd& line, const Note& note, int patience_ms);

}  // namespace platform
