// The notice shows the version main hands to the run: each number in plain
// decimal (a two-digit minor version as its two digits, a zero as 0), and
// 0.0.0 for a build that records no version at all.

#include <gtest/gtest.h>

#include <string>

#include "support/program_run.h"

namespace {

struct VersionCase {
  const char* name;
  platform::BundleInfo bundle;
  const char* shown;
};

TEST(Notice, ShowsTheBuildsVersionInPlainDecimal) {
  const VersionCase cases[] = {
      {"two-digit minor", {"Redodiraduv", 0, 12, 3}, "0.12.3"},
      {"zero in the middle", {"Redodiraduv", 10, 0, 42}, "10.0.42"},
      {"no version recorded", {.name = "Redodiraduv"}, "0.0.0"},
  };
  for (const VersionCase& c : cases) {
    SCOPED_TRACE(c.name);
    auto run = testing_support::RunProgram({.probe = {"", 3}, .bundle = c.bundle});
    ASSERT_EQ(run.screen->Messages().size(), 2u);
    EXPECT_EQ(run.screen->Messages()[0], std::string("This is a development release, version ") + c.shown);
    EXPECT_EQ(run.screen->Messages()[1], "Error code: 3");
  }
}

}  // namespace
