// Passing a caught signal on to the action it replaced.

#include "platform/signal_chain.h"

namespace platform {

void PassOn(int signal, const struct sigaction& replaced, siginfo_t* info, void* context) {
  ::sigaction(signal, &replaced, nullptr);
  if (replaced.sa_flags & SA_SIGINFO) {
    if (replaced.sa_sigaction) replaced.sa_sigaction(signal, info, context);
    return;
  }
  if (replaced.sa_handler == SIG_IGN) return;
  if (replaced.sa_handler == SIG_DFL) {
    sigset_t only;
    sigemptyset(&only);
    sigaddset(&only, signal);
    ::pthread_sigmask(SIG_UNBLOCK, &only, nullptr);
    ::raise(signal);
    return;
  }
  replaced.sa_handler(signal);
}

}  // namespace platform
