#pragma once
// Runs one command string through /bin/sh -c, synchronously, with POSIX calls
// only (the same code on Linux and macOS). The child gets /dev/null as
// standard input and none of our file descriptors; its standard error is ours;
// it runs in a process group of its own. A command still running at the time
// limit is ended with its whole group (SIGTERM, then SIGKILL after the grace
// period). Output beyond the cap is read and dropped, so memory stays bounded
// and the child never blocks on a full pipe.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

struct CommandLimits {
  std::chrono::milliseconds time_limit{10'000};
  std::chrono::milliseconds grace{1'000};
  std::size_t max_output = 1 << 20;
};

struct CommandOutcome {
  // The exit status; 128 + N when signal N ended the shell; 124 when the time
  // limit ended the command; 127 when it could not be started.
  std::int32_t exit_code = 0;
  // Standard output, byte for byte, up to the cap.
  std::string output;
};

inline constexpr std::int32_t kExitTimedOut = 124;
inline constexpr std::int32_t kExitCannotStart = 127;

CommandOutcome RunShellCommand(std::string_view command, const CommandLimits& limits = {});

}  // namespace platform
