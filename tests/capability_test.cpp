// The open sequence and the capability lookup through the whole run, with a
// fake sysctl, and the capability table's own invariants.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <fstream>
#include <set>
#include <string>

#include "report/capability_table.h"
#include "support/program_run.h"

namespace {

using namespace std::string_literals;
using testing_support::Probe;
using testing_support::RunProgram;

const std::string kNotice = "This is a development release, version " PROJECT_VERSION_TEXT;

// One value label as shown: its text and whether it is green (else red).
struct Value {
  std::string text;
  bool green;
};
const Value U{"Unknown", false};
const Value Y{"Yes", true};
const Value N{"No", false};
Value Red(std::string t) { return {std::move(t), false}; }
Value Green(std::string t) { return {std::move(t), true}; }
const std::array<Value, 6> kAllUnknown{U, U, U, U, U, U};
const char* const CAPTIONS[] = {"System", "CPU", "Memory", "Disk", "Video", "Wireless"};

struct ReportCase {
  const char* name;
  Probe probe;
  std::vector<std::string> messages;  // after the notice
  std::string model;                  // Label13
  std::array<Value, 6> values;        // Label7 .. Label12
};

const ReportCase kReports[] = {
    {"AirWithLineFeed", {"MacBookAir7,2\n", 0}, {}, "MacBookAir7,2", {Red("Latest"), N, N, Y, N, Y}},
    {"MacProAllGreen", {"MacPro1,1", 0}, {}, "MacPro1,1", {Green("10.7.5"), Y, Y, Y, Y, Y}},
    {"MacBookSameSystemTextInRed", {"MacBook2,1\n", 0}, {}, "MacBook2,1", {Red("10.7.5"), N, Y, Y, N, Y}},
    {"MacminiDiskNo", {"Macmini7,1\n", 0}, {}, "Macmini7,1", {Green("Latest"), N, Y, N, N, Y}},
    {"MacminiDiskYes", {"Macmini4,1\n", 0}, {}, "Macmini4,1", {Green("Latest"), N, Y, Y, N, Y}},
    {"NoGreenAtAll", {"MacBook8,1\n", 0}, {}, "MacBook8,1", {Red("Latest"), N, N, N, N, N}},
    {"RowOneNotRowEleven", {"MacBook1,1\n", 0}, {}, "MacBook1,1", {Red("10.6.8"), N, Y, Y, N, Y}},
    {"RowElevenNotRowOne", {"MacBook10,1\n", 0}, {}, "MacBook10,1", {Red("Latest"), N, N, N, N, N}},
    {"BlanksAround", {" \t MacPro6,1 \r\n", 0}, {}, "MacPro6,1", {Green("Latest"), Y, Y, Y, Y, Y}},
    {"UnlistedNeighbour", {"Macmini5,2\n", 0}, {}, "Macmini5,2", kAllUnknown},
    {"UnlistedMajorNumber", {"MacBook11,1\n", 0}, {}, "MacBook11,1", kAllUnknown},
    {"PrefixOfListedModel", {"MacPro1\n", 0}, {}, "MacPro1", kAllUnknown},
    {"OtherLetterCase", {"macpro1,1\n", 0}, {}, "macpro1,1", kAllUnknown},
    {"EmptyOutput", {"", 0}, {}, "", kAllUnknown},
    {"WhiteSpaceOnly", {" \n", 0}, {}, "", kAllUnknown},
    {"ExitOne", {"", 1}, {"Error code: 1"}, "Unknown", kAllUnknown},
    {"ExitOneWithListedModel", {"MacBookAir1,1\n", 1}, {"Error code: 1"}, "Unknown",
     {Red("10.7.5"), N, N, Y, N, Y}},
    {"NotFound", {"", 127}, {"Error code: 127"}, "Unknown", kAllUnknown},
    // A single-line label shows the line end as a mark (its text keeps it: see below).
    {"TwoLines", {"MacPro1,1\nMacPro2,1\n", 0}, {}, "MacPro1,1\u21B5MacPro2,1", kAllUnknown},
    {"InvalidUtf8", {"Mac\xFF\n", 0}, {}, "Mac\xEF\xBF\xBD", kAllUnknown},
};

// Test names carry the case; gtest need not print its bytes.
void PrintTo(const ReportCase& c, std::ostream* os) { *os << c.name; }

class Report : public testing::TestWithParam<ReportCase> {};

TEST_P(Report, MessagesModelLabelAndValueLabels) {
  const ReportCase& c = GetParam();
  auto run = RunProgram({.probe = c.probe});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.probe_arguments, "-n hw.model\n");

  std::vector<std::string> messages{kNotice};
  messages.insert(messages.end(), c.messages.begin(), c.messages.end());
  EXPECT_EQ(run.screen->Messages(), messages);

  const auto* model = run.screen->FindLabel("Label13");
  ASSERT_TRUE(model);
  EXPECT_EQ(model->text, c.model);
  EXPECT_EQ(model->color.ToString(), "#000000");

  for (int i = 0; i < 6; ++i) {
    std::string name = "Label" + std::to_string(7 + i);
    const auto* label = run.screen->FindLabel(name);
    ASSERT_TRUE(label) << name;
    EXPECT_EQ(label->text, c.values[i].text) << name;
    EXPECT_EQ(label->color.ToString(), c.values[i].green ? "#008000" : "#FF0000") << name;
  }
  // The caption labels never change.
  for (int i = 1; i <= 6; ++i) {
    const std::string name = "Label" + std::to_string(i);
    for (const auto& line : run.screen->Record()) {
      EXPECT_NE(line.rfind("text " + name + " ", 0), 0u) << line;
      EXPECT_NE(line.rfind("color " + name + " ", 0), 0u) << line;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, Report, testing::ValuesIn(kReports),
                         [](const auto& info) { return std::string(info.param.name); });

// Every row of the table as the user sees it, written out here apart from the
// program's own table, so that a slip in either shows as a difference.
struct ModelCase {
  const char* model;
  std::array<Value, 6> values;  // System, CPU, Memory, Disk, Video, Wireless
};

void PrintTo(const ModelCase& c, std::ostream* os) { *os << c.model; }

const ModelCase kEveryModel[] = {
    {"MacBook1,1", {Red("10.6.8"), N, Y, Y, N, Y}},
    {"MacBook2,1", {Red("10.7.5"), N, Y, Y, N, Y}},
    {"MacBook3,1", {Red("10.7.5"), N, Y, Y, N, Y}},
    {"MacBook4,1", {Red("10.7.5"), N, Y, Y, N, Y}},
    {"MacBook5,1", {Red("10.11.6"), N, Y, Y, N, Y}},
    {"MacBook5,2", {Red("10.11.6"), N, Y, Y, N, Y}},
    {"MacBook6,1", {Red("Latest"), N, Y, Y, N, Y}},
    {"MacBook7,1", {Red("Latest"), N, Y, Y, N, Y}},
    {"MacBook8,1", {Red("Latest"), N, N, N, N, N}},
    {"MacBook9,1", {Red("Latest"), N, N, N, N, N}},
    {"MacBook10,1", {Red("Latest"), N, N, N, N, N}},
    {"MacBookAir1,1", {Red("10.7.5"), N, N, Y, N, Y}},
    {"MacBookAir2,1", {Red("10.11.6"), N, N, Y, N, Y}},
    {"MacBookAir3,1", {Red("Latest"), N, N, Y, N, Y}},
    {"MacBookAir3,2", {Red("Latest"), N, N, Y, N, Y}},
    {"MacBookAir4,1", {Red("Latest"), N, N, Y, N, Y}},
    {"MacBookAir4,2", {Red("Latest"), N, N, Y, N, Y}},
    {"MacBookAir5,1", {Red("Latest"), N, N, Y, N, Y}},
    {"MacBookAir5,2", {Red("Latest"), N, N, Y, N, Y}},
    {"MacBookAir6,1", {Red("Latest"), N, N, Y, N, Y}},
    {"MacBookAir6,2", {Red("Latest"), N, N, Y, N, Y}},
    {"MacBookAir7,1", {Red("Latest"), N, N, Y, N, Y}},
    {"MacBookAir7,2", {Red("Latest"), N, N, Y, N, Y}},
    {"Macmini1,1", {Red("10.6.8"), Y, Y, Y, N, Y}},
    {"Macmini2,1", {Red("10.7.5"), Y, Y, Y, N, Y}},
    {"Macmini3,1", {Red("10.11.6"), Y, Y, Y, N, Y}},
    {"Macmini4,1", {Green("Latest"), N, Y, Y, N, Y}},
    {"Macmini5,1", {Green("Latest"), N, Y, Y, N, Y}},
    {"Macmini5,3", {Green("Latest"), N, Y, Y, N, Y}},
    {"Macmini6,1", {Green("Latest"), N, Y, Y, N, Y}},
    {"Macmini6,2", {Green("Latest"), N, Y, Y, N, Y}},
    {"Macmini7,1", {Green("Latest"), N, Y, N, N, Y}},
    {"MacPro1,1", {Green("10.7.5"), Y, Y, Y, Y, Y}},
    {"MacPro2,1", {Green("10.7.5"), Y, Y, Y, Y, Y}},
    {"MacPro3,1", {Green("10.11.6"), Y, Y, Y, Y, Y}},
    {"MacPro4,1", {Green("10.11.6"), Y, Y, Y, Y, Y}},
    {"MacPro5,1", {Green("Latest"), Y, Y, Y, Y, Y}},
    {"MacPro6,1", {Green("Latest"), Y, Y, Y, Y, Y}},
};

class EveryModel : public testing::TestWithParam<ModelCase> {};

TEST_P(EveryModel, ShowsItsRowsTextsAndColours) {
  const ModelCase& c = GetParam();
  auto run = RunProgram({.probe = {std::string(c.model) + "\n", 0}});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.screen->Messages(), std::vector<std::string>{kNotice});
  EXPECT_EQ(run.screen->FindLabel("Label13")->text, c.model);
  EXPECT_EQ(run.screen->FindLabel("Label13")->color.ToString(), "#000000");
  for (int i = 0; i < 6; ++i) {
    const auto* label = run.screen->FindLabel("Label" + std::to_string(7 + i));
    EXPECT_EQ(label->text, c.values[i].text) << CAPTIONS[i];
    EXPECT_EQ(label->color.ToString(), c.values[i].green ? "#008000" : "#FF0000") << CAPTIONS[i];
  }
}

INSTANTIATE_TEST_SUITE_P(Table, EveryModel, testing::ValuesIn(kEveryModel), [](const auto& info) {
  std::string name = info.param.model;
  std::replace(name.begin(), name.end(), ',', '_');
  return name;
});

TEST(Report, TheNoticeIsUpBeforeTheProbeRuns) {
  int notices = 0;
  auto run = RunProgram({.on_message = [&](std::string_view text) {
    if (text != kNotice) return;
    ++notices;
    std::ifstream args(std::getenv("FAKE_SYSCTL_ARGS"));
    EXPECT_EQ(args.peek(), std::ifstream::traits_type::eof()) << "the probe ran before the notice was dismissed";
  }});
  EXPECT_EQ(notices, 1);
  EXPECT_EQ(run.probe_arguments, "-n hw.model\n");
}

TEST(Report, EachValueLabelGetsItsTextThenItsColourBeforeTheNext) {
  auto run = RunProgram({.probe = {"Macmini7,1\n", 0}});
  std::vector<std::string> writes;
  for (const auto& line : run.screen->Record()) {
    if (line.rfind("text ", 0) == 0 || line.rfind("color ", 0) == 0) writes.push_back(line);
  }
  EXPECT_EQ(writes, (std::vector<std::string>{
                        "text Label13 \"Macmini7,1\"",
                        "text Label7 \"Latest\"", "color Label7 #008000",
                        "text Label8 \"No\"",
                        "text Label9 \"Yes\"", "color Label9 #008000",
                        "text Label10 \"No\"",
                        "text Label11 \"No\"",
                        "text Label12 \"Yes\"", "color Label12 #008000",
                    }));
}

TEST(CapabilityTable, ThirtyEightDistinctIdentifiersEvenIgnoringCase) {
  auto table = CapabilityTable();
  ASSERT_EQ(table.size(), 38u);
  std::set<std::string> exact, folded;
  for (const auto& row : table) {
    exact.emplace(row.model);
    std::string lower(row.model);
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    folded.insert(lower);
  }
  EXPECT_EQ(exact.size(), 38u);
  EXPECT_EQ(folded.size(), 38u);
}

TEST(CapabilityTable, YesIsAlwaysGreenNoNeverAndSystemGreenInRows27To38) {
  const std::set<std::string_view> systems{"10.6.8", "10.7.5", "10.11.6", "Latest"};
  auto table = CapabilityTable();
  for (std::size_t i = 0; i < table.size(); ++i) {
    const auto& row = table[i];
    const std::size_t number = i + 1;
    EXPECT_TRUE(systems.count(row.cells[0].text)) << row.model;
    EXPECT_EQ(row.cells[0].green, number >= 27) << row.model;
    for (std::size_t c = 1; c < row.cells.size(); ++c) {
      const auto& cell = row.cells[c];
      ASSERT_TRUE(cell.text == "Yes" || cell.text == "No") << row.model;
      EXPECT_EQ(cell.green, cell.text == "Yes") << row.model << " cell " << c;
    }
  }
  EXPECT_EQ(table[26].model, "Macmini4,1");
  EXPECT_EQ(table[37].model, "MacPro6,1");
}

}  // namespace
