// The UTF-8 character locale: the user's where it is UTF-8, else the
// fallbacks in order, whatever the environment says.

#include "platform/terminal/utf8_locale.h"

#include <gtest/gtest.h>
#include <langinfo.h>

#include <clocale>
#include <cstdlib>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "platform/terminal/text_layout.h"

namespace {

namespace terminal = platform::terminal;

TEST(Utf8Locale, FallbacksAreTheNamesOfEachSystemInOrder) {
  const std::vector<std::string> names(terminal::kUtf8LocaleFallbacks.begin(), terminal::kUtf8LocaleFallbacks.end());
  EXPECT_EQ(names, (std::vector<std::string>{"C.UTF-8", "UTF-8", "en_US.UTF-8"}));
}

struct LocaleCase {
  const char* name;
  std::vector<std::pair<const char*, const char*>> environment;  // a null value unsets
};
void PrintTo(const LocaleCase& c, std::ostream* os) { *os << c.name; }

class Utf8LocaleIsChosen : public testing::TestWithParam<LocaleCase> {};

TEST_P(Utf8LocaleIsChosen, WhateverTheEnvironmentSays) {
  for (const char* variable : {"LC_ALL", "LC_CTYPE", "LANG"}) ::unsetenv(variable);
  for (const auto& [variable, value] : GetParam().environment) {
    if (value) ::setenv(variable, value, 1);
  }
  const std::string chosen = terminal::UseUtf8CharacterLocale();
  EXPECT_EQ(std::string(::nl_langinfo(CODESET)), "UTF-8");
  // Of the fallbacks, the first this system has (here, on Linux, C.UTF-8).
  EXPECT_EQ(chosen, "C.UTF-8");
  EXPECT_EQ(terminal::Columns("\u2026\u21B5"), 2);
  std::setlocale(LC_CTYPE, "C");
}

INSTANTIATE_TEST_SUITE_P(, Utf8LocaleIsChosen,
                         testing::Values(LocaleCase{"NothingSet", {}}, LocaleCase{"LangC", {{"LANG", "C"}}},
                                         LocaleCase{"AllPosix", {{"LC_ALL", "POSIX"}, {"LANG", "C.UTF-8"}}},
                                         LocaleCase{"Unknown", {{"LANG", "xx_YY.UTF-8"}}},
                                         LocaleCase{"OwnUtf8", {{"LC_CTYPE", "C.UTF-8"}}}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
