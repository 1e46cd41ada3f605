#pragma once
// Writing out to a descriptor that nobody may be reading (standard error as
// a pipe whose reader never reads): what cannot be written soon is dropped
// instead of holding up the run, and the caller says so where it still can.

#include <cstddef>

namespace platform {

// Writes `data` to `fd` in pieces, each only once poll says the descriptor
// takes it (a piece small enough that a pipe or terminal that polls writable
// takes it whole), and stops once `patience_ms` milliseconds have passed
// since the call. Returns how many bytes were written.
// Never blocks longer than that, whatever the descriptor's blocking mode.
// Async-signal-safe.
std::size_t WriteWithoutWaiting(int fd, const char* data, std::size_t length, int patience_ms);

}  // namespace platform
