#include "platform/layout_record.h"
#include "platform/label.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace std::string_literals;
using platform::Color;
using platform::FontUnit;
using platform::LayoutRecordException;
using platform::TextAlign;

// One property of each declared type.
struct Sample {
  std::int32_t Count = 0;
  bool On = false;
  std::string Title;
  Color Tint{};
  float Size = 0;
  FontUnit Unit{};
  std::int32_t MacProcId = 0;
  TextAlign Align = TextAlign::Left;
};

constexpr std::array<platform::Property<Sample, FontUnit, TextAlign>, 8> kSample{{
    {"Count", &Sample::Count},
    {"On", &Sample::On},
    {"Title", &Sample::Title},
    {"Tint", &Sample::Tint},
    {"Size", &Sample::Size},
    {"Unit", &Sample::Unit},
    {"MacProcId", &Sample::MacProcId},
    {"Align", &Sample::Align},
}};

Sample Apply(const std::string& record) {
  Sample s;
  platform::ApplyLayoutRecord(s, record, kSample);
  return s;
}

TEST(LayoutRecord, ReadsEveryTypeLittleEndian) {
  Sample s = Apply("Count \x01\x02\x00\x80"s + "On \x01"s + "Title \x03\x00\x00\x00" "abc"s +
                   "Tint \x00\x00\xFF\x00"s + "Size \x00\x00\xC0\x3F"s + "Unit \x02"s);
  EXPECT_EQ(s.Count, static_cast<std::int32_t>(0x80000201));
  EXPECT_TRUE(s.On);
  EXPECT_EQ(s.Title, "abc");
  EXPECT_EQ(s.Tint, Color{0xFF0000});
  EXPECT_FLOAT_EQ(s.Size, 1.5f);
  EXPECT_EQ(s.Unit, FontUnit{2});
}

TEST(LayoutRecord, ColourBytesAreBlueGreenRedZero) {
  EXPECT_EQ(Apply("Tint \x00\x00\xFF\x00"s).Tint.ToString(), "#FF0000");
  EXPECT_EQ(Apply("Tint \xFF\xFF\xFF\x00"s).Tint.ToString(), "#FFFFFF");
  EXPECT_EQ(Apply("Tint \x00\x80\x00\x00"s).Tint.ToString(), "#008000");
}

TEST(LayoutRecord, KeysIgnoreLetterCaseAndLaterEntriesWin) {
  Sample s = Apply("MacProcID \x05\x00\x00\x00"s + "count \x01\x00\x00\x00"s +
                   "COUNT \x02\x00\x00\x00"s + "Title \x00\x00\x00\x00"s);
  EXPECT_EQ(s.MacProcId, 5);
  EXPECT_EQ(s.Count, 2);
  EXPECT_EQ(s.Title, "");
}

TEST(LayoutRecord, AlignmentCodesReadAsTheLabelSaysAndAnyOtherAsLeft) {
  EXPECT_EQ(Apply("Align \x01\x00\x00\x00"s).Align, TextAlign::Center);
  EXPECT_EQ(Apply("Align \x02\x00\x00\x00"s).Align, TextAlign::Right);
  EXPECT_EQ(Apply("Align \x02\x00\x00\x00" "Align \x00\x00\x00\x00"s).Align, TextAlign::Left);
  EXPECT_EQ(Apply("Align \x02\x00\x00\x00" "Align \x03\x00\x00\x00"s).Align, TextAlign::Left);
  EXPECT_EQ(Apply("Align \x01\x00\x00\x01"s).Align, TextAlign::Left);  // all four bytes count
}

TEST(LayoutRecord, AnEmptyRecordSetsNothing) { EXPECT_EQ(Apply("").Count, 0); }

struct Malformed {
  const char* name;
  std::string record;
  std::string key;
  std::size_t offset;
  const char* says;
};

// Test names carry the case; gtest need not print its bytes.
void PrintTo(const Malformed& c, std::ostream* os) { *os << c.name; }

class MalformedRecord : public testing::TestWithParam<Malformed> {};

TEST_P(MalformedRecord, FailsNamingTheKeyAndItsOffset) {
  const Malformed& c = GetParam();
  try {
    Apply(c.record);
    FAIL() << "no failure";
  } catch (const LayoutRecordException& e) {
    EXPECT_EQ(e.Key(), c.key);
    EXPECT_EQ(e.Offset(), c.offset);
    std::string what = e.what();
    EXPECT_NE(what.find(c.says), std::string::npos) << what;
    EXPECT_NE(what.find("at byte " + std::to_string(c.offset)), std::string::npos) << what;
  }
}

const Malformed kMalformed[] = {
    {"UnknownProperty", "On \x01" "Colour \x00\x00\x00\x00"s, "Colour", 4, "names no property"},
    {"NoBlankAfterKey", "On \x01" "Count"s, "Count", 4, "no blank"},
    {"EndsInsideInteger", "Count \x01\x02"s, "Count", 0, "ends inside its value"},
    {"EndsBeforeBoolean", "On "s, "On", 0, "ends inside its value"},
    {"EndsInsideStringLength", "Title \x03\x00"s, "Title", 0, "ends inside its value"},
    {"StringLongerThanRecord", "Title \x05\x00\x00\x00" "abc"s, "Title", 0, "ends inside its value"},
    {"HugeStringLength", "Title \xFF\xFF\xFF\xFF" "abc"s, "Title", 0, "ends inside its value"},
    {"BooleanNeitherZeroNorOne", "On \x02"s, "On", 0, "neither 0 nor 1"},
    {"ColourWithFourthByte", "Tint \x00\x00\x00\x01"s, "Tint", 0, "fourth byte"},
    {"EmptyKey", " \x01"s, "", 0, "names no property"},
    {"BinaryKey", "Count \x01\x00\x00\x00\x01\xFE \x00"s, "\\x01\\xFE", 10, "names no property"},
};

INSTANTIATE_TEST_SUITE_P(Cases, MalformedRecord, testing::ValuesIn(kMalformed),
                         [](const auto& info) { return std::string(info.param.name); });

// Keys are up to 64 characters long; a longer stretch without a blank is no key.
struct LongKeys {
  std::int32_t Longest = 0;
};
constexpr std::string_view kLongestKey = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyzABCDEFGHIJKL";
static_assert(kLongestKey.size() == 64);
constexpr std::array<platform::Property<LongKeys>, 1> kLongKeys{{{kLongestKey, &LongKeys::Longest}}};

TEST(LayoutRecord, TheLongestKeyIsReadAndALongerOneIsNoKey) {
  LongKeys k;
  platform::ApplyLayoutRecord(k, std::string(kLongestKey) + " \x07\x00\x00\x00"s, kLongKeys);
  EXPECT_EQ(k.Longest, 7);
  try {
    platform::ApplyLayoutRecord(k, std::string(kLongestKey) + "M \x07\x00\x00\x00"s, kLongKeys);
    FAIL() << "a 65-character key was read";
  } catch (const LayoutRecordException& e) {
    EXPECT_EQ(e.Key(), kLongestKey);  // what is shown stops at the longest key
    EXPECT_NE(std::string(e.what()).find("no blank"), std::string::npos) << e.what();
  }
}

TEST(RecordWriter, WritesWhatTheReaderReads) {
  constexpr auto record = platform::RecordWriter<60>{}
                              .Integer("Count", -2)
                              .Boolean("On", true)
                              .String("Title", "Hi")
                              .Colour("Tint", Color{0x008000})
                              .Single("Size", 12.5f)
                              .Code("Unit", FontUnit{1})
                              .Code("Align", TextAlign::Right)
                              .Finish();
  Sample s = Apply(std::string(platform::View(record)));
  EXPECT_EQ(s.Count, -2);
  EXPECT_TRUE(s.On);
  EXPECT_EQ(s.Title, "Hi");
  EXPECT_EQ(s.Tint, Color{0x008000});
  EXPECT_FLOAT_EQ(s.Size, 12.5f);
  EXPECT_EQ(s.Unit, FontUnit{1});
  EXPECT_EQ(s.Align, TextAlign::Right);
}

}  // namespace
