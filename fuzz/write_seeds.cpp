// Writes the program's 14 layout records as the layout fuzzer's seed corpus.

#include <cstdio>
#include <fstream>
#include <string>

#include "report/layout_records.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s DIRECTORY\n", argv[0]);
    return 2;
  }
  std::string dir = argv[1];
  std::ofstream(dir + "/Window1", std::ios::binary) << platform::View(layout::kWindow1);
  for (const auto& label : layout::kLabels) {
    std::ofstream(dir + "/" + std::string(label.name), std::ios::binary) << label.bytes;
  }
  return 0;
}
