// A request to end the run (every signal whose default action ends the
// process and that may come from outside: SIGINT, SIGTERM, SIGHUP, SIGQUIT,
// SIGUSR1, SIGALRM, SIGPIPE, ...) at any moment: at the notice, while the
// probe runs, in the event loop. The run ends with 128 + the signal's number,
// shows nothing more, finalises, and leaves no process of the probe behind
// and no descriptor open; the next run in the process starts afresh. A signal
// ignored when the run started stays ignored.

#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "platform/process_start.h"
#include "platform/runtime.h"
#include "platform/signal_chain.h"
#include "platform/termination.h"
#include "support/processes.h"
#include "support/program_run.h"

namespace {

using platform::HeadlessScreen;
using testing_support::ObjectEvent;
using testing_support::RunProgram;

const std::string kNotice = "This is a development release, version " PROJECT_VERSION_TEXT;

bool Has(const std::vector<std::string>& lines, const std::string& line) {
  return std::find(lines.begin(), lines.end(), line) != lines.end();
}

bool Released(const std::vector<ObjectEvent>& journal, std::string_view class_name) {
  return testing_support::Count(journal, ObjectEvent::Kind::Released, class_name) > 0;
}

class WhileTheProbeHangs : public testing::TestWithParam<int> {};

TEST_P(WhileTheProbeHangs, TheRunEndsWithTheSignalsStatusAndTheProbesGroupIsGone) {
  const int signal = GetParam();
  // A time limit far away, so that only the request can end the probe.
  platform::CommandLimits distant;
  distant.time_limit = std::chrono::seconds(60);
  bool ended_on_request = false;
  auto run = RunProgram({.probe = {.output = "MacPro1,1\n", .mode = "hang"},
                         .shell_limits = distant,
                         .while_probe_runs = [&](pid_t group) {
                           ::kill(::getpid(), signal);
                           ended_on_request = testing_support::GroupEnds(group, std::chrono::seconds(5));
                         }});
  EXPECT_TRUE(ended_on_request) << "the probe ran on after the request";
  EXPECT_EQ(run.status, 128 + signal);
  EXPECT_EQ(run.screen->Messages(), std::vector<std::string>{kNotice});  // no "Error code"
  EXPECT_EQ(run.screen->FindLabel("Label13")->text, "Unknown");
  EXPECT_FALSE(Has(run.screen->Record(), "event loop"));
  EXPECT_TRUE(Released(run.journal, "Shell"));
  EXPECT_TRUE(Released(run.journal, "MainMenuBar"));
  ASSERT_GT(run.probe_group, 0) << "the probe never ran";
  EXPECT_TRUE(testing_support::GroupEnds(run.probe_group))
      << testing::PrintToString(testing_support::RunningInGroup(run.probe_group));
}

std::string SignalName(const testing::TestParamInfo<int>& info) {
  switch (info.param) {
    case SIGINT: return "INT";
    case SIGTERM: return "TERM";
    case SIGHUP: return "HUP";
    case SIGQUIT: return "QUIT";
    case SIGUSR1: return "USR1";
    case SIGUSR2: return "USR2";
    case SIGALRM: return "ALRM";
    case SIGVTALRM: return "VTALRM";
    case SIGPROF: return "PROF";
    case SIGPIPE: return "PIPE";
    case SIGXCPU: return "XCPU";
    case SIGXFSZ: return "XFSZ";
#ifdef SIGPOLL
    case SIGPOLL: return "POLL";
#endif
#ifdef SIGSTKFLT
    case SIGSTKFLT: return "STKFLT";
#endif
#ifdef SIGPWR
    case SIGPWR: return "PWR";
#endif
  }
#ifdef SIGRTMIN
  if (info.param == SIGRTMIN) return "RTMIN";
  if (info.param == SIGRTMAX - 1) return "RTMAX_1";
#endif
  return "signal" + std::to_string(info.param);
}

// Every request signal, from the one table the watch installs its handlers
// from, and the first and the last but one realtime signals (valgrind keeps
// the last for itself; the scripted tests send it to the program).
INSTANTIATE_TEST_SUITE_P(Signals, WhileTheProbeHangs, testing::ValuesIn(platform::kRequestSignals), SignalName);
#ifdef SIGRTMIN
INSTANTIATE_TEST_SUITE_P(RealtimeSignals, WhileTheProbeHangs, testing::Values(SIGRTMIN, SIGRTMAX - 1), SignalName);
#endif

// The handlers a run installs restart a system call they interrupt
// (SA_RESTART): a slow write (restoring a sluggish terminal, writing out what
// was held) is not cut short by a request that arrives meanwhile.
TEST(Termination, TheRunsHandlersRestartWhatTheyInterrupt) {
  platform::RuntimeInit(std::make_shared<HeadlessScreen>(), {"Test", 1, 2, 3});
  std::vector<int> not_restarting;
  for (int signal : platform::kRequestSignals) {
    struct sigaction now {};
    ::sigaction(signal, nullptr, &now);
    if (now.sa_handler != SIG_IGN && !(now.sa_flags & SA_RESTART)) not_restarting.push_back(signal);
  }
  platform::RuntimeExit();
  EXPECT_EQ(not_restarting, std::vector<int>{});
}

TEST(Termination, AtTheNoticeEndsTheRunBeforeTheProbeRuns) {
  auto run = RunProgram({.on_message = [](std::string_view) { ::raise(SIGTERM); }});
  EXPECT_EQ(run.status, 128 + SIGTERM);
  EXPECT_EQ(run.screen->Messages(), std::vector<std::string>{kNotice});
  EXPECT_EQ(run.probe_arguments, "") << "the probe ran after the request";
  EXPECT_FALSE(run.journal.empty());
  EXPECT_EQ(testing_support::Count(run.journal, ObjectEvent::Kind::Created, "Shell"), 0);
  EXPECT_TRUE(Released(run.journal, "MainMenuBar"));
}

TEST(Termination, InTheEventLoopEndsTheRunWithItsStatus) {
  auto run = RunProgram({.script = {HeadlessScreen::Signal(SIGHUP), HeadlessScreen::Press("Cmd+Q")}});
  EXPECT_EQ(run.status, 128 + SIGHUP);
  EXPECT_TRUE(Has(run.screen->Record(), "asked to end by signal " + std::to_string(SIGHUP)));
  EXPECT_FALSE(Has(run.screen->Record(), "press Cmd+Q for FileQuit"));
  EXPECT_TRUE(Released(run.journal, "MainMenuBar"));
}

TEST(Termination, ASignalIgnoredWhenTheRunStartedStaysIgnored) {
  struct sigaction ignore {}, before {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  ::sigaction(SIGINT, &ignore, &before);
  auto run = RunProgram({.script = {HeadlessScreen::Signal(SIGINT), HeadlessScreen::Press("Cmd+Q")}});
  struct sigaction after {};
  ::sigaction(SIGINT, &before, &after);
  EXPECT_EQ(run.status, 0);
  EXPECT_TRUE(Has(run.screen->Record(), "press Cmd+Q for FileQuit"));
  EXPECT_EQ(after.sa_handler, SIG_IGN) << "the run did not put the ignored disposition back";
}

TEST(Termination, TheNextRunInTheProcessStartsWithNoRequestPending) {
  auto ended = RunProgram({.probe = {.mode = "hang"},
                           .while_probe_runs = [](pid_t) { ::kill(::getpid(), SIGTERM); }});
  ASSERT_EQ(ended.status, 128 + SIGTERM);
  auto next = RunProgram({.probe = {.output = "MacPro1,1\n"}});
  EXPECT_EQ(next.status, 0);
  EXPECT_EQ(next.probe_arguments, "-n hw.model\n") << "the probe did not run";
  EXPECT_EQ(next.screen->FindLabel("Label13")->text, "MacPro1,1");
  EXPECT_TRUE(Has(next.screen->Record(), "event loop"));
}

// A watch that has ended is done: destroyed later, while the next run's
// watch listens, it neither stops that one listening nor closes its
// descriptor, and a request then is the next run's to end in order.
int RequestAfterAnEndedWatchIsDestroyed() {
  platform::StartProcess();
  auto first = std::make_unique<platform::TerminationWatch>();
  first->End();
  platform::TerminationWatch next;
  first.reset();
  ::raise(SIGTERM);  // the process would end here with 143 were no watch listening
  pollfd asked{};
  asked.fd = platform::TerminationDescriptor();
  asked.events = POLLIN;
  const bool seen = ::poll(&asked, 1, 0) == 1 && (asked.revents & POLLIN);
  return platform::TerminationSignal() == SIGTERM && seen ? 0 : 5;
}

TEST(TerminationWatchDeathTest, OneThatHasEndedLeavesTheNextOneListening) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(::_exit(RequestAfterAnEndedWatchIsDestroyed()), testing::ExitedWithCode(0), "");
}

// Where no run listens, before it starts (main has taken the signals first
// thing) or after it has ended (its finalisation done, the C library's exit
// to come), a request ends the process at once with 128 + N, the process
// ending itself: its handlers stand from the first instruction to the last,
// and no default action or library's handler runs in their place.
enum class NoRun { BeforeTheRun, AfterTheRun };

struct OutsideCase {
  const char* name;
  NoRun when;
  int signal;
};
void PrintTo(const OutsideCase& c, std::ostream* os) { *os << c.name; }

class OutsideARunDeathTest : public testing::TestWithParam<OutsideCase> {};

TEST_P(OutsideARunDeathTest, ARequestEndsTheProcessItselfWith128PlusN) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const OutsideCase& c = GetParam();
  EXPECT_EXIT(
      {
        if (c.when == NoRun::BeforeTheRun) {
          platform::StartProcess();
        } else if (RunProgram({.probe = {.output = "MacPro1,1\n"}}).status != 0) {
          ::_exit(3);
        }
        ::raise(c.signal);
        ::_exit(4);  // the request was not acted on
      },
      testing::ExitedWithCode(128 + c.signal), "");
}

INSTANTIATE_TEST_SUITE_P(, OutsideARunDeathTest,
                         testing::Values(OutsideCase{"SigtermBeforeTheRun", NoRun::BeforeTheRun, SIGTERM},
                                         OutsideCase{"SighupBeforeTheRun", NoRun::BeforeTheRun, SIGHUP},
                                         OutsideCase{"SigtermAfterTheRun", NoRun::AfterTheRun, SIGTERM},
                                         OutsideCase{"SigintAfterTheRun", NoRun::AfterTheRun, SIGINT},
                                         OutsideCase{"Sigusr1AfterTheRun", NoRun::AfterTheRun, SIGUSR1}),
                         [](const auto& info) { return std::string(info.param.name); });

// However the run ends, it leaves the process's descriptors as it found them.
struct DescriptorCase {
  const char* name;
  int signal_at_probe;  // 0: the run ends with File > Quit
};

void PrintTo(const DescriptorCase& c, std::ostream* os) { *os << c.name; }

class RunDescriptors : public testing::TestWithParam<DescriptorCase> {};

TEST_P(RunDescriptors, AreAsBeforeTheRun) {
  const int signal = GetParam().signal_at_probe;
  RunProgram();  // what the first run opens for good (the locale, the terminal database) is opened once
  const int before = testing_support::OpenDescriptors();
  testing_support::RunSetup setup;
  if (signal) {
    setup.probe.mode = "hang";
    setup.while_probe_runs = [signal](pid_t) { ::kill(::getpid(), signal); };
  }
  auto run = RunProgram(std::move(setup));
  EXPECT_EQ(run.status, signal ? 128 + signal : 0);
  EXPECT_EQ(testing_support::OpenDescriptors(), before);
}

INSTANTIATE_TEST_SUITE_P(Cases, RunDescriptors,
                         testing::Values(DescriptorCase{"Quit", 0}, DescriptorCase{"SignalWhileTheProbeRuns", SIGTERM}),
                         [](const auto& info) { return std::string(info.param.name); });

// The run leaves the process's handlers in place for what follows it (its
// finalisation, the C library's exit): none is given back to the default
// action, or to a library's, when the run ends. SIGHUP's shows which
// handler is the process's own.
TEST(Termination, TheRunLeavesTheProcesssHandlersInPlace) {
  for (int signal : {SIGTERM, SIGINT, SIGHUP}) ::signal(signal, SIG_DFL);
  RunProgram();
  struct sigaction hup {};
  ::sigaction(SIGHUP, nullptr, &hup);
  EXPECT_NE(hup.sa_handler, SIG_DFL) << "SIGHUP's handler was given back";
  for (int signal : {SIGTERM, SIGINT}) {
    struct sigaction now {};
    ::sigaction(signal, nullptr, &now);
    EXPECT_EQ(now.sa_handler, hup.sa_handler) << "signal " << signal << " is not the process's own";
  }
}

}  // namespace
