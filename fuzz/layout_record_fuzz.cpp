// Arbitrary bytes as a layout record, applied to a window and to a label: the
// only outcomes are success and LayoutRecordException. Anything else (another
// exception, a read past the end, undefined behaviour) is a finding.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/failures.h"
#include "platform/label.h"
#include "platform/window.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // A copy of exactly `size` bytes, so a read past the end is caught by the sanitizer.
  std::string_view record(reinterpret_cast<const char*>(data), size);
  try {
    platform::Window window;
    window.ApplyLayoutRecord(record);
  } catch (const platform::LayoutRecordException&) {
  }
  try {
    platform::Label label;
    label.ApplyLayoutRecord(record);
  } catch (const platform::LayoutRecordException&) {
  }
  return 0;
}
