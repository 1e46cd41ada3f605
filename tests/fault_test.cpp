// Faults of the probe and of the window, through the whole run on the
// headless screen with the real shell runner: each shows its expected result
// and nothing is lost.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "platform/failures.h"
#include "report/window1.h"
#include "support/program_run.h"

namespace {

using namespace std::chrono_literals;
using namespace std::string_literals;
using testing_support::Probe;
using testing_support::RunProgram;

const std::string kNotice = "This is a development release, version " PROJECT_VERSION_TEXT;
const std::string kReplacement = "\xEF\xBF\xBD";

platform::CommandLimits ShortShellLimits() {
  platform::CommandLimits limits;
  limits.time_limit = 400ms;
  limits.grace = 200ms;
  return limits;
}

struct ProbeFault {
  const char* name;
  Probe probe;
  std::vector<std::string> messages;  // after the notice
  std::string model;                  // Label13 as shown
  // A failed command's output still goes to the lookup: the MacPro1,1 row
  // shows where the command printed it before it failed.
  bool row_shown = false;
};

void PrintTo(const ProbeFault& c, std::ostream* os) { *os << c.name; }

const ProbeFault kProbeFaults[] = {
    {"MissingFromPath", {.output = "", .status = 0, .path = "/nonexistent"}, {"Error code: 127"}, "Unknown"},
    {"KilledBySignal", {.output = "MacPro1,1\n", .mode = "signal"}, {"Error code: 137"}, "Unknown", true},
    {"HangsPastTheTimeLimit", {.output = "", .mode = "hang"}, {"Error code: 124"}, "Unknown"},
    {"HangsAfterPrintingTheModel", {.output = "MacPro1,1\n", .mode = "hang"}, {"Error code: 124"}, "Unknown", true},
    {"ClosesOutputAndKeepsRunning", {.output = "MacPro1,1\n", .mode = "close-early"}, {"Error code: 124"}, "Unknown", true},
    {"InvalidUtf8AndNul", {.output = "Mac\xFF\xC3Pro\0" "1,1\n"s}, {}, "Mac" + kReplacement + kReplacement + "Pro" + kReplacement + "1,1"},
    {"WhiteSpaceOnly", {.output = " \t\r\n \n"}, {}, ""},
    {"StandardErrorOnly", {.output = "MacPro1,1\n", .mode = "stderr-only"}, {}, ""},
};

class ProbeFaults : public testing::TestWithParam<ProbeFault> {};

TEST_P(ProbeFaults, ShowTheirResult) {
  const ProbeFault& c = GetParam();
  auto run = RunProgram({.probe = c.probe, .shell_limits = ShortShellLimits()});
  EXPECT_EQ(run.status, 0);
  std::vector<std::string> messages{kNotice};
  messages.insert(messages.end(), c.messages.begin(), c.messages.end());
  EXPECT_EQ(run.screen->Messages(), messages);
  EXPECT_EQ(run.screen->FindLabel("Label13")->text, c.model);
  const std::string system = c.row_shown ? "10.7.5" : "Unknown";
  const std::string other = c.row_shown ? "Yes" : "Unknown";
  const std::string color = c.row_shown ? "#008000" : "#FF0000";
  for (int i = 7; i <= 12; ++i) {
    const auto* value = run.screen->FindLabel("Label" + std::to_string(i));
    EXPECT_EQ(value->text, i == 7 ? system : other);
    EXPECT_EQ(value->color.ToString(), color);
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, ProbeFaults, testing::ValuesIn(kProbeFaults),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ProbeFaults, TenMebibytesOfOutputAreCutToTheCap) {
  auto run = RunProgram({.probe = {.output = "", .mode = "flood"}});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.screen->Messages(), std::vector<std::string>{kNotice});
  EXPECT_EQ(run.screen->FindLabel("Label13")->text, std::string(1 << 20, 'x'));
  EXPECT_EQ(run.screen->FindLabel("Label7")->text, "Unknown");
}

TEST(WindowFaults, EveryLabelAccessorGivesNoneForAMissingControlAndUseRaisesNilObject) {
  std::vector<std::string> all;
  for (int i = 1; i <= 13; ++i) all.push_back("Label" + std::to_string(i));
  int checks = 0;
  auto run = RunProgram({.faults = {.missing_controls = all}, .on_message = [&](std::string_view) {
    if (checks++) return;
    platform::Ref<class Window1> window = Window1();
    using Accessor = platform::Ref<platform::Label> (Window1::*)() const;
    const Accessor accessors[] = {&Window1::Label1, &Window1::Label2,  &Window1::Label3,  &Window1::Label4,
                                  &Window1::Label5, &Window1::Label6,  &Window1::Label7,  &Window1::Label8,
                                  &Window1::Label9, &Window1::Label10, &Window1::Label11, &Window1::Label12,
                                  &Window1::Label13};
    for (Accessor accessor : accessors) {
      EXPECT_FALSE(((*window).*accessor)());
      EXPECT_THROW(((*window).*accessor)()->Text("x"), platform::NilObjectException);
    }
  }});
  EXPECT_GT(checks, 0);
  EXPECT_EQ(run.status, 1);  // the Open handler itself met the missing Label13
}

struct WindowFault {
  const char* name;
  testing_support::Faults faults;
  const char* failure;
  std::vector<std::pair<std::string, std::string>> kept;  // labels written before the failure
};

void PrintTo(const WindowFault& c, std::ostream* os) { *os << c.name; }

const WindowFault kWindowFaults[] = {
    {"ModelLabelMissing", {.missing_controls = {"Label13"}}, "NilObjectException", {}},
    {"SystemLabelMissing", {.missing_controls = {"Label7"}}, "NilObjectException", {{"Label13", "MacPro1,1"}}},
    {"WirelessLabelMissing", {.missing_controls = {"Label12"}}, "NilObjectException",
     {{"Label13", "MacPro1,1"}, {"Label7", "10.7.5"}, {"Label11", "Yes"}}},
    {"MemoryLabelOfAnotherClass", {.foreign_controls = {"Label9"}}, "IllegalCastException",
     {{"Label13", "MacPro1,1"}, {"Label7", "10.7.5"}, {"Label8", "Yes"}}},
};

class WindowFaults : public testing::TestWithParam<WindowFault> {};

TEST_P(WindowFaults, GoToTheUnhandledFailureRoutineAndKeepWhatWasWritten) {
  const WindowFault& c = GetParam();
  auto run = RunProgram({.probe = {"MacPro1,1\n", 0}, .faults = c.faults});
  EXPECT_EQ(run.status, 1);
  const auto& messages = run.screen->Messages();
  ASSERT_EQ(messages.size(), 2u);
  EXPECT_EQ(messages[0], kNotice);
  EXPECT_NE(messages[1].find(c.failure), std::string::npos) << messages[1];
  for (const auto& [name, text] : c.kept) EXPECT_EQ(run.screen->FindLabel(name)->text, text) << name;
  // The unhandled failure ends the run before the event loop serves the user.
  const auto& r = run.screen->Record();
  EXPECT_EQ(std::count(r.begin(), r.end(), "event loop"), 0);
  EXPECT_EQ(testing_support::Count(run.journal, testing_support::ObjectEvent::Kind::Released, "Shell"), 1);
}

INSTANTIATE_TEST_SUITE_P(Cases, WindowFaults, testing::ValuesIn(kWindowFaults),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
