// Passing a caught signal on: to a handler (with the same arguments), to the
// default action (the process ends by that signal), or to an ignored action;
// and the two lists of signals that end a process, against what this system does.

#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/signal_chain.h"

namespace {

volatile std::sig_atomic_t seen_signal = 0;
volatile std::sig_atomic_t seen_sender = 0;
struct sigaction replaced {};

void Earlier(int signal, siginfo_t* info, void*) {
  seen_signal = signal;
  seen_sender = info ? info->si_pid : -1;
}
void EarlierPlain(int signal) { seen_signal = signal; }

void Ours(int signal, siginfo_t* info, void* context) { platform::PassOn(signal, replaced, info, context); }

enum class Before { InfoHandler, PlainHandler, Ignored };

struct ChainCase {
  const char* name;
  Before before;
};

void PrintTo(const ChainCase& c, std::ostream* os) { *os << c.name; }

class PassOn : public testing::TestWithParam<ChainCase> {};

TEST_P(PassOn, HandsTheSignalToWhatWasThereAndPutsItBack) {
  seen_signal = 0;
  seen_sender = 0;
  struct sigaction earlier {}, ours {}, saved {};
  sigemptyset(&earlier.sa_mask);
  switch (GetParam().before) {
    case Before::InfoHandler:
      earlier.sa_sigaction = Earlier;
      earlier.sa_flags = SA_SIGINFO;
      break;
    case Before::PlainHandler:
      earlier.sa_handler = EarlierPlain;
      break;
    case Before::Ignored:
      earlier.sa_handler = SIG_IGN;
      break;
  }
  ASSERT_EQ(::sigaction(SIGUSR2, &earlier, &saved), 0);
  ours.sa_sigaction = Ours;
  ours.sa_flags = SA_SIGINFO;
  sigemptyset(&ours.sa_mask);
  ASSERT_EQ(::sigaction(SIGUSR2, &ours, &replaced), 0);
  ::kill(::getpid(), SIGUSR2);
  struct sigaction now {};
  ::sigaction(SIGUSR2, &saved, &now);
  switch (GetParam().before) {
    case Before::InfoHandler:
      EXPECT_EQ(seen_signal, SIGUSR2);
      EXPECT_EQ(seen_sender, ::getpid()) << "the handler did not get the signal's own information";
      EXPECT_EQ(now.sa_sigaction, Earlier);
      break;
    case Before::PlainHandler:
      EXPECT_EQ(seen_signal, SIGUSR2);
      EXPECT_EQ(now.sa_handler, EarlierPlain);
      break;
    case Before::Ignored:
      EXPECT_EQ(seen_signal, 0);
      EXPECT_EQ(now.sa_handler, SIG_IGN);
      break;
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, PassOn,
                         testing::Values(ChainCase{"ToAHandlerWithInformation", Before::InfoHandler},
                                         ChainCase{"ToAPlainHandler", Before::PlainHandler},
                                         ChainCase{"ToAnIgnoredAction", Before::Ignored}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PassOnDeathTest, ToTheDefaultActionEndsTheProcessByThatSignal) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        ::signal(SIGUSR2, SIG_DFL);  // (a sanitizer may have a handler for the crash signals)
        struct sigaction ours {};
        ours.sa_sigaction = Ours;
        ours.sa_flags = SA_SIGINFO;
        sigemptyset(&ours.sa_mask);
        ::sigaction(SIGUSR2, &ours, &replaced);
        ::kill(::getpid(), SIGUSR2);
        ::_exit(0);  // not reached when the default action was taken
      },
      testing::KilledBySignal(SIGUSR2), "");
}

// Crash handlers of ours: on every crash signal but one found ignored, which
// stays ignored; a crash goes on to what was there; Restore puts it back.
platform::CrashHandlers crash_handlers;
volatile std::sig_atomic_t ours_saw = 0;

void OursThenOn(int signal, siginfo_t* info, void* context) {
  ours_saw = signal;
  crash_handlers.PassOnCrash(signal, info, context);
}

TEST(CrashHandlers, TakeEveryCrashSignalButAnIgnoredOneAndPassEachOn) {
  struct sigaction earlier {};
  earlier.sa_sigaction = Earlier;
  sigemptyset(&earlier.sa_mask);
  earlier.sa_flags = SA_SIGINFO;
  struct sigaction ignored {};
  ignored.sa_handler = SIG_IGN;
  sigemptyset(&ignored.sa_mask);
  struct sigaction saved[platform::kCrashSignals.size()];
  for (std::size_t i = 0; i < platform::kCrashSignals.size(); ++i) {
    ::sigaction(platform::kCrashSignals[i], nullptr, &saved[i]);
    ::sigaction(platform::kCrashSignals[i], platform::kCrashSignals[i] == SIGTRAP ? &ignored : &earlier, nullptr);
  }

  crash_handlers.Install(OursThenOn);
  for (int signal : platform::kCrashSignals) {
    struct sigaction now {};
    ::sigaction(signal, nullptr, &now);
    if (signal == SIGTRAP) {
      EXPECT_FALSE(now.sa_flags & SA_SIGINFO) << "an ignored SIGTRAP was taken";
      EXPECT_EQ(now.sa_handler, SIG_IGN);
    } else {
      EXPECT_TRUE((now.sa_flags & SA_SIGINFO) && now.sa_sigaction == OursThenOn) << "signal " << signal;
    }
  }
  // A crash reaches our handler, then the one it replaced, which is back in place.
  ours_saw = 0;
  seen_signal = 0;
  ::raise(SIGSYS);
  EXPECT_EQ(ours_saw, SIGSYS);
  EXPECT_EQ(seen_signal, SIGSYS);
  struct sigaction after {};
  ::sigaction(SIGSYS, nullptr, &after);
  EXPECT_EQ(after.sa_sigaction, Earlier);

  crash_handlers.Restore();
  for (int signal : platform::kCrashSignals) {
    struct sigaction now {};
    ::sigaction(signal, nullptr, &now);
    if (signal == SIGTRAP) {
      EXPECT_EQ(now.sa_handler, SIG_IGN);
    } else {
      EXPECT_EQ(now.sa_sigaction, Earlier) << "signal " << signal;
    }
  }
  for (std::size_t i = 0; i < platform::kCrashSignals.size(); ++i) {
    ::sigaction(platform::kCrashSignals[i], &saved[i], nullptr);
  }
}

// Every signal this system has whose default action ends the process is in
// exactly one of the two lists, and no other signal is in either: each is
// raised in a child with its default action, and how the child ends decides.
// (A signal that the C library keeps for itself, whose action cannot be set,
// is not the program's to handle, and is left out.)
enum class DefaultAction { Ends, DoesNotEnd, NotSettable };

DefaultAction DefaultActionOf(int signal) {
  const pid_t child = ::fork();
  if (child == 0) {
    const rlimit no_core{0, 0};
    ::setrlimit(RLIMIT_CORE, &no_core);  // no core file, nor a long wait for one
    struct sigaction default_action {};
    default_action.sa_handler = SIG_DFL;
    sigemptyset(&default_action.sa_mask);
    if (::sigaction(signal, &default_action, nullptr) != 0) ::_exit(2);
    sigset_t only;
    sigemptyset(&only);
    sigaddset(&only, signal);
    ::sigprocmask(SIG_UNBLOCK, &only, nullptr);
    ::raise(signal);
    ::_exit(0);
  }
  int status = 0;
  while (::waitpid(child, &status, WUNTRACED) < 0) {
  }
  if (WIFSTOPPED(status)) {
    ::kill(child, SIGKILL);
    ::waitpid(child, &status, 0);
    return DefaultAction::DoesNotEnd;
  }
  if (WIFSIGNALED(status) && WTERMSIG(status) == signal) return DefaultAction::Ends;
  return WIFEXITED(status) && WEXITSTATUS(status) == 2 ? DefaultAction::NotSettable : DefaultAction::DoesNotEnd;
}

TEST(SignalLists, HoldEverySignalThatEndsTheProcessOnceAndNoOther) {
  // valgrind keeps some signals for itself and lets SIGKILL's action be set.
  if (const char* preload = std::getenv("LD_PRELOAD"); preload && std::strstr(preload, "vgpreload")) {
    GTEST_SKIP() << "under valgrind, which takes signals of its own";
  }
  auto listed = [](const auto& list, int signal) {
    return static_cast<int>(std::count(list.begin(), list.end(), signal));
  };
  int ending = 0, realtime_ending = 0;
  for (int signal = 1; signal < NSIG; ++signal) {
    const DefaultAction action = DefaultActionOf(signal);
    if (action == DefaultAction::NotSettable) continue;
    bool realtime = false;
#ifdef SIGRTMIN
    realtime = signal >= SIGRTMIN && signal <= SIGRTMAX;  // requests, though no list can name them
#endif
    const auto times = listed(platform::kRequestSignals, signal) + listed(platform::kCrashSignals, signal) +
                       (realtime ? 1 : 0);
    const std::string name = std::to_string(signal) + " (" + (strsignal(signal) ? strsignal(signal) : "?") + ")";
    if (action == DefaultAction::Ends) {
      ++ending;
      realtime_ending += realtime ? 1 : 0;
      EXPECT_EQ(times, 1) << "signal " << name << " ends a process by default";
    } else {
      EXPECT_EQ(times, 0) << "signal " << name << " does not end a process by default";
    }
  }
  // And each listed signal was met ending a process: none is listed twice or settable by nobody.
  EXPECT_EQ(ending - realtime_ending,
            static_cast<int>(platform::kRequestSignals.size() + platform::kCrashSignals.size()));
}

}  // namespace
