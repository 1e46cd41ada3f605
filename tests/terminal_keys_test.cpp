// What the keys a terminal delivers stand for: command shortcuts, the
// shortcuts a menu shows, and the keys that dismiss a message.

#include "platform/terminal/terminal_keys.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/menu_policy.h"

namespace {

namespace terminal = platform::terminal;

TEST(TerminalKeys, OnlyAnUnreservedCtrlLetterIsACommandShortcut) {
  const std::pair<int, std::optional<std::string>> cases[] = {
      {17, "Cmd+Q"}, {26, "Cmd+Z"}, {24, "Cmd+X"}, {22, "Cmd+V"}, {1, "Cmd+A"}, {19, "Cmd+S"},
      {3, std::nullopt} /* Ctrl+C ends the run */, {8, std::nullopt} /* Backspace */, {9, std::nullopt} /* Tab */,
      {10, std::nullopt} /* Return */, {13, std::nullopt} /* Return */, {0, std::nullopt}, {27, std::nullopt},
      {'q', std::nullopt}, {'Q', std::nullopt},
  };
  for (const auto& [key, shortcut] : cases) EXPECT_EQ(terminal::ShortcutOfKey(key), shortcut) << key;
}

// A menu shows a shortcut only where pressing it does what the entry says:
// every shortcut the terminal's descriptions show (nothing: empty) is one
// ShortcutOfKey gives back for its key.
std::string ShownInTheTerminal(std::string_view shortcut) {
  return platform::ShownShortcut(shortcut, terminal::kTerminalTraits.command_key,
                                 terminal::kTerminalTraits.undeliverable_letters);
}

TEST(TerminalKeys, AShortcutIsShownOnlyWhereItsKeyDoesWhatTheEntrySays) {
  const std::pair<std::string, std::string> cases[] = {
      {"Cmd+Q", "Ctrl+Q"}, {"Cmd+Z", "Ctrl+Z"}, {"Cmd+X", "Ctrl+X"}, {"Cmd+V", "Ctrl+V"}, {"Cmd+A", "Ctrl+A"},
      {"Cmd+C", ""}, {"Cmd+c", ""}, {"Cmd+H", ""}, {"Cmd+I", ""}, {"Cmd+J", ""}, {"Cmd+M", ""}, {"", ""},
  };
  for (const auto& [shortcut, shown] : cases) EXPECT_EQ(ShownInTheTerminal(shortcut), shown) << shortcut;
  for (char letter = 'A'; letter <= 'Z'; ++letter) {
    const std::string shortcut = std::string("Cmd+") + letter;
    EXPECT_EQ(!ShownInTheTerminal(shortcut).empty(),
              terminal::ShortcutOfKey(letter - 'A' + 1) == std::optional<std::string>(shortcut))
        << shortcut;
  }
}

// One read of a ready terminal that yields no key (another process on the
// terminal took the byte first) is no end of its input; several in a row are,
// and a key or a quiet wait between them starts the count again.
TEST(TerminalKeys, OnlyEmptyReadsInARowMeanTheInputEnded) {
  using platform::terminal::EmptyReads;
  struct Step {
    char read;  // 'k': a key, '-': nothing, 'q': no input ready in a while
    bool ended;
  };
  const std::vector<std::vector<Step>> cases = {
      {{'-', false}},
      {{'-', false}, {'-', false}, {'-', true}},
      {{'-', false}, {'-', false}, {'k', false}, {'-', false}, {'-', false}, {'-', true}},
      {{'-', false}, {'-', false}, {'q', false}, {'-', false}, {'-', false}, {'-', true}},
      {{'k', false}, {'k', false}, {'k', false}},
  };
  for (std::size_t i = 0; i < cases.size(); ++i) {
    EmptyReads reads;
    for (std::size_t step = 0; step < cases[i].size(); ++step) {
      const Step& s = cases[i][step];
      if (s.read == 'q') {
        reads.Reset();
        continue;
      }
      EXPECT_EQ(reads.Ended(s.read == 'k'), s.ended) << "case " << i << ", step " << step;
    }
  }
}

TEST(TerminalKeys, ReturnSpaceAndEscapeDismissAMessage) {
  constexpr int kEnter = 0x157;  // what a terminal library may name its Enter key
  const std::pair<int, bool> cases[] = {
      {'\n', true}, {'\r', true}, {kEnter, true}, {' ', true}, {27, true},
      {'q', false}, {'x', false}, {3, false}, {9, false}, {0, false},
  };
  for (const auto& [key, dismisses] : cases) EXPECT_EQ(terminal::IsDismissKey(key, kEnter), dismisses) << key;
}

}  // namespace
