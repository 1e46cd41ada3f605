// Arbitrary bytes as a layout record, applied to a window and to a label: the
// only outcomes are success and LayoutRecordException. Anything else (another
// exception, a read past the end, undefined behaviour) is a finding, and so is
// an exception that names a byte offset outside the record or a key that is
// not printable ASCII (the message shows it to the user).

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/failures.h"
#include "platform/label.h"
#include "platform/window.h"

namespace {

void RequireSound(const platform::LayoutRecordException& e, std::size_t size) {
  if (e.Offset() >= size) std::abort();
  for (char c : e.Key()) {
    if (c < 0x20 || c > 0x7E) std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // libFuzzer hands over a buffer of exactly `size` bytes, so a read past the
  // end of the record is caught by the sanitizer.
  std::string_view record(reinterpret_cast<const char*>(data), size);
  try {
    platform::Window window;
    window.ApplyLayoutRecord(record);
  } catch (const platform::LayoutRecordException& e) {
    RequireSound(e, size);
  }
  try {
    platform::Label label;
    label.ApplyLayoutRecord(record);
  } catch (const platform::LayoutRecordException& e) {
    RequireSound(e, size);
  }
  return 0;
}
