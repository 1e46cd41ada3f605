// Where a single-line label draws a text wider than its box: growing by its
// alignment, never past the room beside it.

#include "platform/label_span.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using platform::Span;
using platform::TextAlign;

struct SpanCase {
  const char* name;
  Span box;
  int text_width;
  TextAlign align;
  Span room;
  Span expected;
};

void PrintTo(const SpanCase& c, std::ostream* os) { *os << c.name; }

// The report window's model label (57 to 157 in 213) and a value label (132
// to 193, a caption box ending at 120 to its left) among others.
const SpanCase kSpans[] = {
    {"FitsInItsBox", {57, 157}, 90, TextAlign::Center, {0, 213}, {57, 157}},
    {"CentredGrowsAlikeOnBothSides", {57, 157}, 110, TextAlign::Center, {0, 213}, {52, 162}},
    {"CentredOddGrowthRoundsUp", {57, 157}, 109, TextAlign::Center, {0, 213}, {52, 162}},
    {"CentredStopsAtTheNearerEdge", {20, 120}, 200, TextAlign::Center, {0, 213}, {0, 140}},
    {"LeftGrowsToTheRight", {132, 193}, 70, TextAlign::Left, {120, 213}, {132, 202}},
    {"LeftStopsAtTheContentEdge", {132, 193}, 120, TextAlign::Left, {120, 213}, {132, 213}},
    {"LeftStopsAtTheControlBeside", {20, 120}, 130, TextAlign::Left, {0, 132}, {20, 132}},
    {"RightGrowsToTheLeft", {132, 193}, 70, TextAlign::Right, {120, 213}, {123, 193}},
    {"RightStopsAtTheControlBeside", {132, 193}, 90, TextAlign::Right, {120, 213}, {120, 193}},
    // A box that already sticks out of its room, past the window's edge or
    // into the control beside it, keeps at least its box.
    {"CentredPastTheRightEdgeKeepsItsBox", {150, 220}, 90, TextAlign::Center, {0, 213}, {150, 220}},
    {"CentredPastTheLeftEdgeKeepsItsBox", {-10, 60}, 90, TextAlign::Center, {0, 213}, {-10, 60}},
    {"LeftPastTheRightEdgeKeepsItsBox", {150, 220}, 90, TextAlign::Left, {0, 213}, {150, 220}},
    {"LeftIntoTheControlBesideKeepsItsBox", {20, 120}, 130, TextAlign::Left, {0, 110}, {20, 120}},
    {"RightPastTheLeftEdgeKeepsItsBox", {-10, 60}, 90, TextAlign::Right, {0, 213}, {-10, 60}},
    {"RightIntoTheControlBesideKeepsItsBox", {132, 193}, 90, TextAlign::Right, {140, 213}, {132, 193}},
};

class LabelSpans : public testing::TestWithParam<SpanCase> {};

TEST_P(LabelSpans, GrowOnlyAsFarAsTheRoomBeside) {
  const SpanCase& c = GetParam();
  const Span got = platform::LabelSpan(c.box, c.text_width, c.align, c.room);
  EXPECT_EQ(got.left, c.expected.left);
  EXPECT_EQ(got.right, c.expected.right);
}

INSTANTIATE_TEST_SUITE_P(Cases, LabelSpans, testing::ValuesIn(kSpans),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
