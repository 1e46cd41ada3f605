// sysctl's hw.model answered from the firmware's DMI table, on Linux only.

#include "platform/hw_model_stand_in.h"

#if defined(__linux__)
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstddef>
#include <optional>
#include <string>

#include "platform/text.h"
#endif

namespace platform {

#if defined(__linux__)
namespace {

constexpr std::string_view kCommand = "sysctl -n hw.model";
constexpr const char* kVendorFile = "/sys/class/dmi/id/sys_vendor";
constexpr const char* kProductFile = "/sys/class/dmi/id/product_name";
constexpr std::array<std::string_view, 2> kAppleVendors{"Apple Inc.", "Apple Computer, Inc."};
// The kernel gives each DMI string with a line feed; none comes near this.
constexpr std::size_t kMaxBytes = 256;
// fstat fails with EOVERFLOW where the inode number or size does not fit:
// a 32-bit ino_t (32-bit Linux without _FILE_OFFSET_BITS=64) under a 64-bit
// kernel, whose file systems may number inodes past 2^32.
static_assert(sizeof(ino_t) >= 8 && sizeof(off_t) >= 8, "build with 64-bit file offsets");

class ReadOnlyFile {
 public:
  // Without blocking: a FIFO put where a firmware file belongs opens at once
  // and is then refused as no regular file.
  explicit ReadOnlyFile(const char* path) : fd_(::open(path, O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK)) {}
  ~ReadOnlyFile() {
    if (fd_ >= 0) ::close(fd_);
  }
  ReadOnlyFile(const ReadOnlyFile&) = delete;
  ReadOnlyFile& operator=(const ReadOnlyFile&) = delete;

  int Descriptor() const { return fd_; }

 private:
  int fd_;
};

// A firmware string, trimmed; nothing where the file is absent in any of the
// ways the header lists. At most kMaxBytes + 1 bytes are read.
std::optional<std::string> ReadFirmwareString(const char* path) {
  ReadOnlyFile file(path);
  if (file.Descriptor() < 0) return std::nullopt;
  struct stat info {};
  if (::fstat(file.Descriptor(), &info) != 0 || !S_ISREG(info.st_mode)) return std::nullopt;
  std::string text;
  std::array<char, kMaxBytes + 1> buffer;
  while (text.size() <= kMaxBytes) {
    const ssize_t got = ::read(file.Descriptor(), buffer.data(), buffer.size() - text.size());
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return std::nullopt;
    if (got == 0) return Trim(text);
    text.append(buffer.data(), static_cast<std::size_t>(got));
  }
  return std::nullopt;
}

bool FirmwareIsApples() {
  const std::optional<std::string> vendor = ReadFirmwareString(kVendorFile);
  if (!vendor) return false;
  for (std::string_view apple : kAppleVendors) {
    if (Compare(*vendor, apple) == 0) return true;
  }
  return false;
}

}  // namespace

void AnswerHwModelFromFirmware(std::string_view command, CommandOutcome& outcome) {
  if (outcome.exit_code == 0 || command != kCommand || !FirmwareIsApples()) return;
  std::optional<std::string> model = ReadFirmwareString(kProductFile);
  if (!model || model->empty()) return;
  model->push_back('\n');
  outcome.exit_code = 0;
  outcome.output = std::move(*model);
  outcome.error_output.clear();
  outcome.error_bytes_dropped = 0;
}

#else

// Elsewhere (macOS) sysctl has hw.model: its outcome always stands.
void AnswerHwModelFromFirmware(std::string_view, CommandOutcome&) {}

#endif

}  // namespace platform
