#pragma once
// A child process on a pseudo-terminal of its own, for the terminal units
// that need a real terminal: its exit status or signal, whether the terminal
// stopped it, and what it wrote to standard error.

#include <functional>
#include <string>

namespace testing_support {

// A child process on a pseudo-terminal of 100 x 30 of its own, in a session
// of its own, the terminal its controlling one or not; its standard error is
// a pipe read here. `body` runs in the child (its result the exit status) and
// calls `ready` where the parent may type; `drive` then types, and may end
// the terminal by closing its master side (setting it to -1). On its
// controlling terminal, the body runs as a shell with job control runs a
// command: in a process group of its own in the foreground, its parent the
// session's leader, so that the terminal's stop signals would stop it.
enum class Control { Controlling, NotControlling };

struct ChildRun {
  int exited = -1;  // the exit status, -1 where it did not exit
  int signal = 0;   // the signal that ended it
  bool stopped = false;  // by the terminal

  bool timed_out = false;
  std::string error;  // what it wrote to standard error
};

using Body = std::function<int(const std::function<void()>& ready)>;
using Driver = std::function<void(int& master)>;

// Runs `body` in the child as said above and waits up to 10 seconds for it;
// a child that is still running then is killed, with the job it runs the body
// in, and the run says timed_out.
ChildRun RunOnPty(Control control, const Body& body, const Driver& drive = {});

// The run in words, for a failed check's message.
std::string Describe(const ChildRun& run);

}  // namespace testing_support
