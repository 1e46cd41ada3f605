#pragma once
// What the program knows: for 38 Mac models, the last supported system release
// and whether CPU, Memory, Disk, Video and Wireless can be upgraded, with the
// cells shown in green. The lookup fills the six value labels for the one row
// whose identifier equals the probe's trimmed output; for any other output it
// writes nothing, and the labels keep their red "Unknown".

#include <array>
#include <span>
#include <string_view>

#include "platform/color.h"
#include "platform/shell.h"

class Window1;

struct CapabilityCell {
  std::string_view text;
  bool green;
};

struct CapabilityRow {
  std::string_view model;
  // System, CPU, Memory, Disk, Video, Wireless.
  std::array<CapabilityCell, 6> cells;
};

inline constexpr platform::Color kGreen{0x008000};

// The rows in the order they are tested.
std::span<const CapabilityRow> CapabilityTable();

// Writes the matching row's texts and green colours into Label7 to Label12.
void ShowCapabilities(const class Window1& window, const platform::Shell& shell);
