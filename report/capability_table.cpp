// The capability table and its lookup.

#include "report/capability_table.h"

#include <string>

#include "platform/text.h"

namespace {

constexpr CapabilityCell kYes{"Yes", true};
constexpr CapabilityCell kNo{"No", false};
constexpr CapabilityCell Red(std::string_view text) { return {text, false}; }
constexpr CapabilityCell Green(std::string_view text) { return {text, true}; }

// The colour of the System cell belongs to the row, not to its text.
constexpr std::array<CapabilityRow, 38> kTable{{
    {"MacBook1,1", {Red("10.6.8"), kNo, kYes, kYes, kNo, kYes}},
    {"MacBook2,1", {Red("10.7.5"), kNo, kYes, kYes, kNo, kYes}},
    {"MacBook3,1", {Red("10.7.5"), kNo, kYes, kYes, kNo, kYes}},
    {"MacBook4,1", {Red("10.7.5"), kNo, kYes, kYes, kNo, kYes}},
    {"MacBook5,1", {Red("10.11.6"), kNo, kYes, kYes, kNo, kYes}},
    {"MacBook5,2", {Red("10.11.6"), kNo, kYes, kYes, kNo, kYes}},
    {"MacBook6,1", {Red("Latest"), kNo, kYes, kYes, kNo, kYes}},
    {"MacBook7,1", {Red("Latest"), kNo, kYes, kYes, kNo, kYes}},
    {"MacBook8,1", {Red("Latest"), kNo, kNo, kNo, kNo, kNo}},
    {"MacBook9,1", {Red("Latest"), kNo, kNo, kNo, kNo, kNo}},
    {"MacBook10,1", {Red("Latest"), kNo, kNo, kNo, kNo, kNo}},
    {"MacBookAir1,1", {Red("10.7.5"), kNo, kNo, kYes, kNo, kYes}},
    {"MacBookAir2,1", {Red("10.11.6"), kNo, kNo, kYes, kNo, kYes}},
    {"MacBookAir3,1", {Red("Latest"), kNo, kNo, kYes, kNo, kYes}},
    {"MacBookAir3,2", {Red("Latest"), kNo, kNo, kYes, kNo, kYes}},
    {"MacBookAir4,1", {Red("Latest"), kNo, kNo, kYes, kNo, kYes}},
    {"MacBookAir4,2", {Red("Latest"), kNo, kNo, kYes, kNo, kYes}},
    {"MacBookAir5,1", {Red("Latest"), kNo, kNo, kYes, kNo, kYes}},
    {"MacBookAir5,2", {Red("Latest"), kNo, kNo, kYes, kNo, kYes}},
    {"MacBookAir6,1", {Red("Latest"), kNo, kNo, kYes, kNo, kYes}},
    {"MacBookAir6,2", {Red("Latest"), kNo, kNo, kYes, kNo, kYes}},
    {"MacBookAir7,1", {Red("Latest"), kNo, kNo, kYes, kNo, kYes}},
    {"MacBookAir7,2", {Red("Latest"), kNo, kNo, kYes, kNo, kYes}},
    {"Macmini1,1", {Red("10.6.8"), kYes, kYes, kYes, kNo, kYes}},
    {"Macmini2,1", {Red("10.7.5"), kYes, kYes, kYes, kNo, kYes}},
    {"Macmini3,1", {Red("10.11.6"), kYes, kYes, kYes, kNo, kYes}},
    {"Macmini4,1", {Green("Latest"), kNo, kYes, kYes, kNo, kYes}},
    {"Macmini5,1", {Green("Latest"), kNo, kYes, kYes, kNo, kYes}},
    {"Macmini5,3", {Green("Latest"), kNo, kYes, kYes, kNo, kYes}},
    {"Macmini6,1", {Green("Latest"), kNo, kYes, kYes, kNo, kYes}},
    {"Macmini6,2", {Green("Latest"), kNo, kYes, kYes, kNo, kYes}},
    {"Macmini7,1", {Green("Latest"), kNo, kYes, kNo, kNo, kYes}},
    {"MacPro1,1", {Green("10.7.5"), kYes, kYes, kYes, kYes, kYes}},
    {"MacPro2,1", {Green("10.7.5"), kYes, kYes, kYes, kYes, kYes}},
    {"MacPro3,1", {Green("10.11.6"), kYes, kYes, kYes, kYes, kYes}},
    {"MacPro4,1", {Green("10.11.6"), kYes, kYes, kYes, kYes, kYes}},
    {"MacPro5,1", {Green("Latest"), kYes, kYes, kYes, kYes, kYes}},
    {"MacPro6,1", {Green("Latest"), kYes, kYes, kYes, kYes, kYes}},
}};

}  // namespace

std::span<const CapabilityRow> CapabilityTable() { return kTable; }

const CapabilityRow* LookUpCapabilities(std::string_view output) {
  const std::string model = platform::Trim(output);
  // Identifiers are distinct even ignoring letter case, so at most one row
  // matches, and stopping there shows what testing every row would.
  for (const CapabilityRow& row : kTable) {
    if (platform::Compare(model, row.model) == 0) return &row;
  }
  return nullptr;
}
