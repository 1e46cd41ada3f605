// How a fixed layout grows with the system's text size, and its lengths
// rounded to the nearest device pixel.

#include "platform/layout_scale.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace {

TEST(LayoutScale, GrowsWithTheLargerRatioAndNeverShrinks) {
  EXPECT_DOUBLE_EQ(platform::LayoutScale(platform::kLayoutFont), 1.0);
  EXPECT_DOUBLE_EQ(platform::LayoutScale({300, 12}), 1.0);            // a smaller font
  EXPECT_DOUBLE_EQ(platform::LayoutScale({599, 23}), 599.0 / 422);     // text scale 1.4: wider than higher
  EXPECT_DOUBLE_EQ(platform::LayoutScale({422, 34}), 2.0);             // only higher
  EXPECT_NEAR(213 * platform::LayoutScale({599, 23}), 302, 0.5);
}

struct LengthCase {
  const char* name;
  std::int32_t logical;
  double scale;
  int expected;
};

void PrintTo(const LengthCase& c, std::ostream* os) { *os << c.name; }

const LengthCase kLengths[] = {
    {"AtScaleOne", 213, 1.0, 213},
    {"FractionBelowHalfDropped", 100, 1.004, 100},
    {"FractionOfHalfOrMoreRoundsUp", 213, 599.0 / 422, 302},  // 302.33 -> 302
    {"NotCut", 252, 599.0 / 422, 358},                        // 357.69 -> 358, not 357
    {"SmallLengthNotCut", 20, 1.43, 29},                      // 28.6 -> 29
    {"Zero", 0, 1.7, 0},
};

class ScaledLengths : public testing::TestWithParam<LengthCase> {};

TEST_P(ScaledLengths, AreRoundedToTheNearestPixel) {
  const LengthCase& c = GetParam();
  EXPECT_EQ(platform::ScaledLength(c.logical, c.scale), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, ScaledLengths, testing::ValuesIn(kLengths),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
