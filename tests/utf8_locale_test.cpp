// The UTF-8 character locale: the user's where it is UTF-8, else the
// fallbacks in order, whatever the environment says, also on a system that
// has only some of them.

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

// The first of `names` that this system has as a UTF-8 locale, or "".
std::string FirstUtf8LocaleOf(const std::vector<const char*>& names) {
  std::string found;
  for (const char* name : names) {
    if (std::setlocale(LC_CTYPE, name) && std::string(::nl_langinfo(CODESET)) == "UTF-8") {
      found = name;
      break;
    }
  }
  std::setlocale(LC_CTYPE, "C");
  return found;
}

struct LocaleCase {
  const char* name;
  std::vector<std::pair<const char*, const char*>> environment;  // a null value unsets
  const char* selected = nullptr;  // the locale the environment selects, where it is UTF-8
};
void PrintTo(const LocaleCase& c, std::ostream* os) { *os << c.name; }

class Utf8LocaleIsChosen : public testing::TestWithParam<LocaleCase> {};

TEST_P(Utf8LocaleIsChosen, WhateverTheEnvironmentSays) {
  for (const char* variable : {"LC_ALL", "LC_CTYPE", "LANG"}) ::unsetenv(variable);
  for (const auto& [variable, value] : GetParam().environment) {
    if (value) ::setenv(variable, value, 1);
  }
  // The locale the environment selects where this system has it, else the
  // first of the fallbacks this system has: C.UTF-8 on Linux and from macOS
  // 15, UTF-8 on macOS 13 (the locales in its /usr/share/locale).
  std::string expected = GetParam().selected ? FirstUtf8LocaleOf({GetParam().selected}) : "";
  if (expected.empty()) {
    expected = FirstUtf8LocaleOf({std::begin(terminal::kUtf8LocaleFallbacks), std::end(terminal::kUtf8LocaleFallbacks)});
  }
  ASSERT_NE(expected, "") << "this system has none of the fallbacks";
  const std::string chosen = terminal::UseUtf8CharacterLocale();
  EXPECT_EQ(std::string(::nl_langinfo(CODESET)), "UTF-8");
  EXPECT_EQ(chosen, expected);
  EXPECT_EQ(terminal::Columns("\u2026\u21B5"), 2);
  std::setlocale(LC_CTYPE, "C");
}

INSTANTIATE_TEST_SUITE_P(, Utf8LocaleIsChosen,
                         testing::Values(LocaleCase{"NothingSet", {}}, LocaleCase{"LangC", {{"LANG", "C"}}},
                                         LocaleCase{"AllPosix", {{"LC_ALL", "POSIX"}, {"LANG", "C.UTF-8"}}},
                                         LocaleCase{"Unknown", {{"LANG", "xx_YY.UTF-8"}}},
                                         LocaleCase{"OwnUtf8", {{"LC_CTYPE", "C.UTF-8"}}, "C.UTF-8"}),
                         [](const auto& info) { return std::string(info.param.name); });

// A system that has only some of the names: the fallbacks it lacks, and one
// it has that is not UTF-8, are passed over; with none left, the user's
// locale stays. Made on any system from a name none has and one each has.
struct FallbackCase {
  const char* name;
  std::vector<const char*> fallbacks;  // "*": the first of kUtf8LocaleFallbacks this system has
  const char* chosen;                  // likewise
};
void PrintTo(const FallbackCase& c, std::ostream* os) { *os << c.name; }

class Utf8LocaleFallback : public testing::TestWithParam<FallbackCase> {};

TEST_P(Utf8LocaleFallback, IsTheFirstThisSystemHas) {
  const std::string present = FirstUtf8LocaleOf({std::begin(terminal::kUtf8LocaleFallbacks),
                                                 std::end(terminal::kUtf8LocaleFallbacks)});
  ASSERT_NE(present, "") << "this system has none of the fallbacks";
  std::vector<const char*> fallbacks;
  for (const char* name : GetParam().fallbacks) fallbacks.push_back(std::string(name) == "*" ? present.c_str() : name);
  for (const char* variable : {"LC_ALL", "LC_CTYPE"}) ::unsetenv(variable);
  ::setenv("LANG", "C", 1);
  const std::string want = std::string(GetParam().chosen) == "*" ? present : GetParam().chosen;
  EXPECT_EQ(terminal::UseUtf8CharacterLocale(fallbacks), want);
  EXPECT_EQ(std::string(::nl_langinfo(CODESET)) == "UTF-8", !want.empty()) << ::nl_langinfo(CODESET);
  std::setlocale(LC_CTYPE, "C");
  ::unsetenv("LANG");
}

INSTANTIATE_TEST_SUITE_P(
    , Utf8LocaleFallback,
    testing::Values(FallbackCase{"FirstMissing", {"xx_NONE.UTF-8", "*"}, "*"},
                    FallbackCase{"FirstNotUtf8", {"POSIX", "*"}, "*"},
                    FallbackCase{"OnlyTheLast", {"xx_NONE.UTF-8", "yy_NONE.UTF-8", "*"}, "*"},
                    FallbackCase{"FirstOfTwo", {"*", "xx_NONE.UTF-8"}, "*"},
                    FallbackCase{"NoneThere", {"xx_NONE.UTF-8", "POSIX"}, ""}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
