// kalbrin-scale-layout N DIR: writes DIR/Unit1.pas and DIR/Unit1.dfm, the
// box of N components the scale benchmarks read, for timing the host's
// commands over it as whole processes.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>

#include "ScaleLayouts.h"

int main(int argc, char** argv) {
  const int n = argc == 3 ? std::atoi(argv[1]) : 0;
  if (n < 2) {
    std::cerr << "usage: kalbrin-scale-layout N DIR  (N at least 2)\n";
    return 2;
  }
  const std::filesystem::path dir = argv[2];
  std::filesystem::create_directories(dir);
  std::ofstream(dir / "Unit1.dfm", std::ios::binary) << BoxLayout(n);
  std::ofstream(dir / "Unit1.pas", std::ios::binary) << BoxUnit(n);
  return 0;
}
