#pragma once
// Stands in for sysctl's hw.model where the system has no such variable:
// Linux on an Apple machine, whose firmware names the model identifier in its
// DMI table (/sys/class/dmi/id). It reads two small files and nothing else;
// on macOS, and on every machine whose firmware is not Apple's, it does
// nothing and the command's own outcome stands.

#include <string_view>

#include "platform/command.h"

namespace platform {

// Where `command` is "sysctl -n hw.model" and it failed (exit code not 0), and
// the firmware's system vendor is Apple ("Apple Inc.", or "Apple Computer,
// Inc." on older machines) with a product name that is not empty, `outcome`
// becomes what sysctl prints where the variable exists: the product name,
// trimmed, and a line feed, with exit code 0 and no error output (the failure
// it had was only that the variable is missing). Otherwise `outcome` stays as
// it is. A firmware file that is missing, cannot be read, is not a regular
// file or is longer than a firmware string can be counts as absent.
void AnswerHwModelFromFirmware(std::string_view command, CommandOutcome& outcome);

}  // namespace platform
