// The pseudo-terminal harness itself: a body that never ends is ended, and
// nothing of it is left running, whether it runs on its controlling terminal
// (in a job of the session leader's) or on another.

#include "support/pty_run.h"

#include <signal.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <fstream>
#include <functional>

#include "support/pid_file.h"
#include "support/processes.h"

namespace {

using testing_support::ChildRun;
using testing_support::Control;
using testing_support::PidFile;
using testing_support::RunOnPty;

struct StuckCase {
  const char* name;
  Control control;
  bool hang_up;  // the driver closes the terminal once the body is ready
};

TEST(RunOnPty, ABodyThatNeverEndsIsEndedAndNothingOfItIsLeft) {
  const StuckCase cases[] = {
      {"on its controlling terminal", Control::Controlling, false},
      {"on its controlling terminal, hung up", Control::Controlling, true},
      {"on another terminal", Control::NotControlling, false},
  };
  for (const StuckCase& c : cases) {
    SCOPED_TRACE(c.name);
    PidFile body;
    const auto stuck = [&](const std::function<void()>& ready) {
      std::ofstream(body.path()) << ::getpid() << std::flush;
      // As a body stuck with its signals held: the terminal's hang-up, which
      // ends the job when its session's leader ends, is held back too.
      sigset_t all;
      ::sigfillset(&all);
      ::sigprocmask(SIG_BLOCK, &all, nullptr);
      ready();
      for (;;) ::pause();
      return 0;
    };
    const auto hang_up = [](int& master) {
      ::close(master);
      master = -1;
    };
    const ChildRun run = c.hang_up ? RunOnPty(c.control, stuck, hang_up) : RunOnPty(c.control, stuck);
    EXPECT_TRUE(run.timed_out);
    ASSERT_GT(body.Read(), 0) << "the body never started";
    for (int i = 0; i < 100 && testing_support::Running(body.Read()); ++i) ::usleep(10'000);
    EXPECT_FALSE(testing_support::Running(body.Read())) << "the body is left running";
    if (testing_support::Running(body.Read())) ::kill(body.Read(), SIGKILL);
  }
}

}  // namespace
