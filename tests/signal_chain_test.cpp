// Passing a caught signal on: to a handler (with the same arguments), to the
// default action (the process ends by that signal), or to an ignored action.

#include <signal.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <csignal>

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

}  // namespace
