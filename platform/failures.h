#pragma once
// The platform's failures. Every failure that the platform raises derives from
// Failure, so the unhandled-failure routine can name it; program code catches none.

#include <cstddef>
#include <stdexcept>
#include <string>

namespace platform {

class Failure : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
  // The failure's class name, as the unhandled-failure message shows it.
  virtual const char* Name() const noexcept { return "Failure"; }
};

// An operation was used on a missing object.
class NilObjectException : public Failure {
 public:
  using Failure::Failure;
  const char* Name() const noexcept override { return "NilObjectException"; }
};

// A type-tested conversion met an object of another class.
class IllegalCastException : public Failure {
 public:
  using Failure::Failure;
  const char* Name() const noexcept override { return "IllegalCastException"; }
};

// A layout record could not be applied; the message names the key and the byte offset.
class LayoutRecordException : public Failure {
 public:
  LayoutRecordException(const std::string& message, std::string key, std::size_t offset)
      : Failure(message), key_(std::move(key)), offset_(offset) {}
  const char* Name() const noexcept override { return "LayoutRecordException"; }
  const std::string& Key() const noexcept { return key_; }
  std::size_t Offset() const noexcept { return offset_; }

 private:
  std::string key_;
  std::size_t offset_;
};

}  // namespace platform
