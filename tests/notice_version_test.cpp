// The notice shows the version main hands to the run, here 0.12.3: each
// number in plain decimal, a two-digit minor version as its two digits.

#include <gtest/gtest.h>

#include "support/program_run.h"

namespace {

TEST(Notice, ShowsTheBuildsVersionInPlainDecimal) {
  auto run = testing_support::RunProgram({.probe = {"", 3}, .bundle = {"Redodiraduv", 0, 12, 3}});
  ASSERT_EQ(run.screen->Messages().size(), 2u);
  EXPECT_EQ(run.screen->Messages()[0], "This is a development release, version 0.12.3");
  EXPECT_EQ(run.screen->Messages()[1], "Error code: 3");
}

}  // namespace
