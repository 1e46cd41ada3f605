#pragma once
// What the program knows: for 38 Mac models, the last supported system release
// and whether CPU, Memory, Disk, Video and Wireless can be upgraded, with the
// cells shown in green. The lookup finds the one row whose identifier equals
// the probe's trimmed output; it knows nothing of the window that shows it.

#include <array>
#include <span>
#include <string_view>

#include "platform/color.h"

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

// The row whose identifier equals `output` once white space is trimmed from
// both ends, compared as the framework compares strings; none for any other
// output (an unknown model, empty output, whatever a failed probe left).
const CapabilityRow* LookUpCapabilities(std::string_view output);
