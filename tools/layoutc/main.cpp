// kalbrin-layoutc LAYOUT.dfm OUT.h
//
// Writes the part of a layout's root class that reading the layout needs
// (its components as fields, its handlers, their published table); the
// build runs it on each layout of a package (kalbrin_package LAYOUTS).
//
// Exit status: 0 done, 1 a layout it cannot compile (one line on standard
// error naming the file and the line; OUT left as it was), 2 bad usage.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>

#include "LayoutCompiler.h"

namespace {

constexpr const char* Usage = "usage: kalbrin-layoutc LAYOUT.dfm OUT.h";

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw EInOutError("Cannot open file \"" + path + "\"");
  std::string data{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  if (in.bad()) throw EInOutError("Cannot read file \"" + path + "\"");
  return data;
}

// Whole or not at all: written beside the target, then renamed over it.
void WriteFile(const std::string& path, const std::string& data) {
  const std::string temporary = path + ".tmp";
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out.write(data.data(), std::streamsize(data.size()));
    out.close();
    if (!out) {
      std::remove(temporary.c_str());
      throw EInOutError("Cannot write file \"" + temporary + "\"");
    }
  }
  std::error_code ec;
  std::filesystem::rename(temporary, path, ec);
  if (ec) {
    std::remove(temporary.c_str());
    throw EInOutError("Cannot create file \"" + path + "\": " + ec.message());
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2 && std::string_view(argv[1]) == "--help") {
    std::cout << Usage << "\n  the fields, handlers and published table of LAYOUT's root class, as a C++ header\n";
    return EXIT_SUCCESS;
  }
  if (argc != 3) {
    std::cerr << Usage << '\n';
    return 2;
  }
  const std::string layout = argv[1];
  try {
    WriteFile(argv[2], CompileLayout(ReadFile(layout), std::filesystem::path(layout).filename().string()));
    return EXIT_SUCCESS;
  } catch (const Exception& e) {
    std::cerr << "kalbrin-layoutc: " << layout << ": " << e.Message() << '\n';
    return EXIT_FAILURE;
  }
}
