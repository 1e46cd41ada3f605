// What a label shows: its text repaired for display and, on a single line,
// each line end as a visible mark; the text the program set stays as it was.

#include "platform/label.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace std::string_literals;

const std::string kMark = "\u21B5";

TEST(Label, SingleLineShowsEachLineEndAsAMarkAndKeepsItsText) {
  const std::pair<std::string, std::string> cases[] = {
      {"MacPro5,1\nx", "MacPro5,1" + kMark + "x"},
      {"a\r\nb", "a" + kMark + "b"},
      {"a\rb", "a" + kMark + "b"},
      {"a\n\nb", "a" + kMark + kMark + "b"},
      {"end\n", "end" + kMark},
      {"Mac\xFF\nx", "Mac\xEF\xBF\xBD" + kMark + "x"},
      {"MacPro1,1", "MacPro1,1"},
  };
  for (const auto& [text, shown] : cases) {
    platform::Label label;
    label.Text(text);
    EXPECT_EQ(label.ShownText(), shown) << text;
    EXPECT_EQ(label.Text(), text);
  }
}

TEST(Label, MultiLineKeepsItsLineEnds) {
  platform::Label label;
  const std::string record = "Multiline \x01"s;
  label.ApplyLayoutRecord(record);
  label.Text("a\nb");
  EXPECT_EQ(label.ShownText(), "a\nb");
}

}  // namespace
