// The menu policy every screen shares: access-key marks, shortcut notation
// and which shortcuts are shown, standard commands by their shortcuts.

#include "platform/menu_policy.h"

#include <array>
#include <cctype>
#include <utility>

#include "platform/text.h"

namespace platform {

namespace {
constexpr std::string_view kCommandKey = "Cmd+";

constexpr std::array<std::pair<std::string_view, StandardCommand>, 5> kStandardShortcuts{{
    {"Cmd+Z", StandardCommand::Undo},
    {"Cmd+X", StandardCommand::Cut},
    {"Cmd+C", StandardCommand::Copy},
    {"Cmd+V", StandardCommand::Paste},
    {"Cmd+A", StandardCommand::SelectAll},
}};
}  // namespace

AccessKeyMarks ReadAccessKey(std::string_view text) {
  AccessKeyMarks marks;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '&' && i + 1 < text.size()) {
      ++i;
      if (text[i] != '&' && marks.key == 0) {
        marks.key = text[i];
        marks.at = static_cast<int>(marks.plain_text.size());
      }
    }
    marks.plain_text += text[i];
  }
  return marks;
}

std::string ShortcutNotation(std::string_view shortcut, std::string_view command_key) {
  if (!shortcut.starts_with(kCommandKey)) return std::string(shortcut);
  std::string written(command_key);
  written.append(shortcut.substr(kCommandKey.size()));
  return written;
}

std::string ShownShortcut(std::string_view shortcut, std::string_view command_key, std::string_view undeliverable) {
  if (shortcut.empty()) return {};
  if (shortcut.size() == kCommandKey.size() + 1 && shortcut.starts_with(kCommandKey)) {
    const char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(shortcut.back())));
    if (undeliverable.find(letter) != std::string_view::npos) return {};
  }
  return ShortcutNotation(shortcut, command_key);
}

StandardCommand StandardCommandOfShortcut(std::string_view shortcut) {
  for (const auto& [standard, command] : kStandardShortcuts) {
    if (EqualIgnoringCase(shortcut, standard)) return command;
  }
  return StandardCommand::None;
}

}  // namespace platform
