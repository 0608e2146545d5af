// kalbrin-layoutc [--unit HEADER]... [--package PACKAGE]... LAYOUT.dfm OUT.h
//
// Writes the part of a layout's root class that reading the layout needs
// (its components as fields, its handlers, their published table); the
// build runs it on each layout of a package (kalbrin_package LAYOUTS). A
// component's class must be the platform's, or one that a unit's HEADER
// defines or a PACKAGE (loaded here) registers.
//
// Exit status: 0 done, 1 a layout it cannot compile (one line on standard
// error naming the file and the line; OUT left as it was), 2 bad usage.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "LayoutCompiler.h"

namespace {

constexpr const char* Usage = "usage: kalbrin-layoutc [--unit HEADER]... [--package PACKAGE]... LAYOUT.dfm OUT.h";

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

// The packages given, loaded while the layout compiles, so that the classes
// they register are known; unloaded in reverse at the end.
class TLoadedPackages {
 public:
  explicit TLoadedPackages(const std::vector<std::string>& paths) {
    for (const std::string& path : paths) handles_.push_back(LoadPackage(path));
  }
  ~TLoadedPackages() {
    for (auto at = handles_.rbegin(); at != handles_.rend(); ++at) UnloadPackage(*at);
  }
  TLoadedPackages(const TLoadedPackages&) = delete;
  TLoadedPackages& operator=(const TLoadedPackages&) = delete;

 private:
  std::vector<HMODULE> handles_;
};

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2 && std::string_view(argv[1]) == "--help") {
    std::cout << Usage << "\n  the fields, handlers and published table of LAYOUT's root class, as a C++ header\n";
    return EXIT_SUCCESS;
  }
  std::vector<std::string> units, packages, files;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if ((arg == "--unit" || arg == "--package") && i + 1 < argc) (arg == "--unit" ? units : packages).push_back(argv[++i]);
    else files.push_back(argv[i]);
  }
  if (files.size() != 2) {
    std::cerr << Usage << '\n';
    return 2;
  }
  const std::string& layout = files[0];
  try {
    std::set<std::string> declared;
    for (const std::string& unit : units) declared.merge(ClassesDefinedIn(ReadFile(unit)));
    const TLoadedPackages loaded(packages);
    WriteFile(files[1], CompileLayout(ReadFile(layout), std::filesystem::path(layout).filename().string(), declared));
    return EXIT_SUCCESS;
  } catch (const Exception& e) {
    std::cerr << "kalbrin-layoutc: " << layout << ": " << e.Message() << '\n';
    return EXIT_FAILURE;
  }
}
