// Periodic SIGALRM for the tests that check what a signal cuts short.

#include "support/ticks.h"

#include <sys/time.h>

namespace testing_support {

namespace {
void OnTick(int) {}
}  // namespace

Ticks::Ticks(suseconds_t period_us) {
  struct sigaction tick {};
  tick.sa_handler = OnTick;
  sigemptyset(&tick.sa_mask);
  tick.sa_flags = 0;  // no SA_RESTART: interrupted calls fail with EINTR
  ::sigaction(SIGALRM, &tick, &before_);
  itimerval every{{0, period_us}, {0, period_us}};
  ::setitimer(ITIMER_REAL, &every, nullptr);
}

Ticks::~Ticks() {
  itimerval off{};
  ::setitimer(ITIMER_REAL, &off, nullptr);
  // A tick the timer sent just before it stopped may still be pending:
  // ignoring the signal discards it, before the old action is back.
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  ::sigaction(SIGALRM, &ignore, nullptr);
  ::sigaction(SIGALRM, &before_, nullptr);
}

}  // namespace testing_support
