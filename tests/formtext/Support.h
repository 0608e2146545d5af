// Helpers of the layout conversion tests: fixtures, a scratch directory,
// the reference converter, and building binary form streams byte by byte.
#pragma once

#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ProgramRun.h"

namespace formtext {

std::string ReadFile(const std::filesystem::path& path);
void WriteFile(const std::filesystem::path& path, std::string_view data);
std::vector<std::string> FixtureNames();  // the *.dfm files, sorted
std::string Fixture(const std::string& name);

// A fresh directory, removed with everything in it at scope exit.
class TScratchDir {
 public:
  TScratchDir();
  ~TScratchDir();
  TScratchDir(const TScratchDir&) = delete;
  TScratchDir& operator=(const TScratchDir&) = delete;
  const std::filesystem::path& Path() const { return path_; }
  std::filesystem::path operator/(std::string_view name) const { return path_ / name; }

 private:
  std::filesystem::path path_;
};

// The reference converter: empty when it was not built.
bool HaveReference();
// Its output for `input` ("txt2bin" / "bin2txt"); nullopt when it fails.
std::optional<std::string> Reference(std::string_view mode, std::string_view input);

// Binary form stream pieces.
namespace bin {
std::string Short(std::string_view s);  // length byte + bytes
std::string Le(std::uint64_t v, int bytes);
std::string Prop(std::string_view name, std::string_view value);
std::string Component(std::string_view cls, std::string_view name, std::initializer_list<std::string> props,
                      std::string_view children = "", std::string_view prefix = "");
std::string Form(std::string_view component);
// A form whose root holds one property "P" with the given value bytes.
std::string OneValue(std::string_view value);
std::string Hex(std::string_view hex);  // "06 03 61" -> bytes
}  // namespace bin

}  // namespace formtext
