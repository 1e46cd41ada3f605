// Passing a caught signal on to the action it replaced, and the crash
// handlers that do so.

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

void CrashHandlers::Install(Handler handler, const sigset_t* mask) {
  struct sigaction action {};
  action.sa_sigaction = handler;
  if (mask) {
    action.sa_mask = *mask;
  } else {
    sigemptyset(&action.sa_mask);
  }
  action.sa_flags = SA_SIGINFO;
  for (std::size_t i = 0; i < kCrashSignals.size(); ++i) {
    struct sigaction& before = replaced_[i];
    installed_[i] = ::sigaction(kCrashSignals[i], nullptr, &before) == 0 &&
                    ((before.sa_flags & SA_SIGINFO) || before.sa_handler != SIG_IGN) &&
                    ::sigaction(kCrashSignals[i], &action, nullptr) == 0;
  }
}

void CrashHandlers::Restore() {
  for (std::size_t i = 0; i < kCrashSignals.size(); ++i) {
    if (installed_[i]) ::sigaction(kCrashSignals[i], &replaced_[i], nullptr);
    installed_[i] = false;
  }
}

void CrashHandlers::PassOnCrash(int signal, siginfo_t* info, void* context) const {
  for (std::size_t i = 0; i < kCrashSignals.size(); ++i) {
    if (kCrashSignals[i] == signal) PassOn(signal, replaced_[i], info, context);
  }
}

}  // namespace platform
