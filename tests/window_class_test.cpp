// The X11 window class an application's windows carry, with and without an
// identifier in its bundle.

#include "platform/window_class.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct ClassCase {
  const char* name;
  platform::BundleInfo bundle;
  const char* instance;
  const char* class_name;
};

void PrintTo(const ClassCase& c, std::ostream* os) { *os << c.name; }

const ClassCase kClasses[] = {
    {"IdentifierForBothHalves", {"Redodiraduv", 1, 0, 0, "org.redodiraduv.Redodiraduv"},
     "org.redodiraduv.Redodiraduv", "org.redodiraduv.Redodiraduv"},
    {"WithoutIdentifierTheClassKeepsItsCapitals", {"Redodiraduv"}, "redodiraduv", "Redodiraduv"},
    {"WithoutIdentifierEveryCapitalIsKept", {"XTerm"}, "xterm", "XTerm"},
    {"WithoutIdentifierALowerCaseNameStaysAsItIs", {"viewer"}, "viewer", "viewer"},
};

class WindowClasses : public testing::TestWithParam<ClassCase> {};

TEST_P(WindowClasses, AreTheIdentifierElseTheNameInLowerCaseAndAsWritten) {
  const ClassCase& c = GetParam();
  const platform::WindowClass got = platform::WindowClassOf(c.bundle);
  EXPECT_EQ(got.instance, c.instance);
  EXPECT_EQ(got.class_name, c.class_name);
}

INSTANTIATE_TEST_SUITE_P(Cases, WindowClasses, testing::ValuesIn(kClasses),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
