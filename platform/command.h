#pragma once
// Runs one command string through /bin/sh -c, synchronously, with POSIX calls
// only (the same code on Linux and macOS). The command never touches our
// terminal: it gets /dev/null as standard input, pipes as standard output and
// standard error, none of our other descriptors, and a process group of its
// own. When its shell ends, whatever the shell left behind in that group is
// ended too (only the group: a process that moves to a session or group of its
// own is not ended. Following it would take a record of every descendant,
// which only Linux keeps, through a child subreaper, and macOS has none; so
// the group, which both systems have, is the exact promise); at the time limit the whole group is ended (SIGTERM and SIGCONT,
// then SIGKILL after the grace period); a crash of the calling process
// (SIGSEGV, SIGABRT, ...) ends the group before the crash takes its course. Output beyond the caps is read and
// dropped, so memory stays bounded and the command never blocks on a full pipe.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

struct CommandLimits {
  std::chrono::milliseconds time_limit{10'000};
  std::chrono::milliseconds grace{1'000};
  std::size_t max_output = 1 << 20;
  std::size_t max_error_output = 64 << 10;
};

struct CommandOutcome {
  // The shell's exit status; 128 + N when signal N ended it; or one of the
  // codes below.
  std::int32_t exit_code = 0;
  // Standard output, byte for byte, up to its cap.
  std::string output;
  // Standard error, up to its cap, and how many bytes beyond it were dropped.
  std::string error_output;
  std::size_t error_bytes_dropped = 0;
  // The command was ended early because the stop descriptor became readable.
  bool stopped = false;
  // Where the command could not be started (kExitCannotStart), why, in the
  // system's words: "cannot start /bin/sh: Too many open files".
  std::string cannot_start;
};

// The time limit ended the command.
inline constexpr std::int32_t kExitTimedOut = 124;
// The shell ended, but its exit status could not be had (something else
// waited for it). Never 0: a status we did not see is no success.
inline constexpr std::int32_t kExitStatusUnknown = 125;
// The command could not be started.
inline constexpr std::int32_t kExitCannotStart = 127;

// The longest a stopped command's group is given between SIGTERM and SIGKILL:
// a run asked to end ends soon, whatever grace the time limit gives.
inline constexpr std::chrono::milliseconds kStopGrace{200};

// One more descriptor the command's wait watches for `events` (poll's), and
// whether what poll then reports on it (`revents`) ends the command, as the
// stop descriptor does. Where it does not, it is watched on: `ends` takes
// what made it ready, or the wait would wake for it again at once.
struct WatchedDescriptor {
  int fd = -1;
  short events = 0;
  std::function<bool(short revents)> ends;
};

// Runs `command`. A command that is stopped (SIGSTOP, SIGTSTP) has not ended:
// it is waited for until it is continued and ends, or until the time limit.
// Where `stop_fd` is a descriptor, the command is ended with its group as
// soon as it becomes readable, or as soon as one of `watched` says so, and
// the outcome says `stopped`; the group then gets a short grace (at most
// kStopGrace), not the time limit's. All of them are waited for in one wait.
// A SIGCHLD that the process inherited ignored is set back to its default
// first, or no exit status could ever be had.
CommandOutcome RunShellCommand(std::string_view command, const CommandLimits& limits = {}, int stop_fd = -1,
                               const std::vector<WatchedDescriptor>& watched = {});

}  // namespace platform
