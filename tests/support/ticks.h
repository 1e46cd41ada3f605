#pragma once
// A signal that arrives again and again while it lives: SIGALRM every
// `period`, with a handler that does nothing and does not restart what it
// interrupts, so that blocking calls meanwhile fail with EINTR. On the way
// out a tick still pending is discarded before SIGALRM's action is given back.

#include <signal.h>
#include <sys/types.h>

namespace testing_support {

class Ticks {
 public:
  explicit Ticks(suseconds_t period_us);
  ~Ticks();
  Ticks(const Ticks&) = delete;
  Ticks& operator=(const Ticks&) = delete;

 private:
  struct sigaction before_ {};
};

}  // namespace testing_support
