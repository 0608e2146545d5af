/*
 * Gives the conversion tests their files, a one-shot run of an external converter and builders for
 * binary form streams. The builders nest: Hex and Le make value bytes, Prop puts a name before
 * them, Component joins properties and children, and Form adds the signature. Reference hands its
 * input and output over as files in a TScratchDir that lives only as long as the call.
 */
#include "Support.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace formtext {

std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot open " + path.string());
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteFile(const std::filesystem::path& path, std::string_view data) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(data.data(), std::streamsize(data.size()));
  // One test after the write covers a failed open as well, since that already leaves the stream in
  // a failed state.
  if (!out) throw std::runtime_error("cannot write " + path.string());
}

std::vector<std::string> FixtureNames() {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(FORMTEXT_FIXTURES))
    if (entry.path().extension() == ".dfm") names.push_back(entry.path().stem().string());
  // directory_iterator promises no order, so sorting keeps the list the same from run to run.
  std::sort(names.begin(), names.end());
  return names;
}

std::string Fixture(const std::string& name) {
  return ReadFile(std::filesystem::path(FORMTEXT_FIXTURES) / (name + ".dfm"));
}

TScratchDir::TScratchDir() {
  std::string pattern = (std::filesystem::temp_directory_path() / "formtext.XXXXXX").string();
  // mkdtemp replaces the six X's in place, so it needs the writable buffer of a std::string.
  if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot create a scratch directory");
  path_ = pattern;
}

TScratchDir::~TScratchDir() {
  // The error_code overload keeps a failed removal from throwing out of the destructor.
  std::error_code ec;
  std::filesystem::remove_all(path_, ec);
}

bool HaveReference() { return std::string_view(FORMCONV_PATH) != ""; }

std::optional<std::string> Reference(std::string_view mode, std::string_view input) {
  TScratchDir dir;
  WriteFile(dir / "in", input);
  TProgramRun r = RunProgram({FORMCONV_PATH, std::string(mode), (dir / "in").string(), (dir / "out").string()});
  if (r.Status != 0) return std::nullopt;
  // The result is read before `dir` is destroyed, which deletes the file.
  return ReadFile(dir / "out");
}

namespace bin {

// The length takes one byte, so `s` may hold at most 255 bytes.
std::string Short(std::string_view s) { return char(s.size()) + std::string(s); }

// Low byte first: Le(300, 2) gives 2C 01. `bytes` may be at most 8, the width of `v`.
std::string Le(std::uint64_t v, int bytes) {
  std::string r;
  for (int i = 0; i < bytes; ++i) r += char((v >> (8 * i)) & 0xFF);
  return r;
}

std::string Prop(std::string_view name, std::string_view value) { return Short(name) + std::string(value); }

std::string Component(std::string_view cls, std::string_view name, std::initializer_list<std::string> props,
                      std::string_view children, std::string_view prefix) {
  std::string r = std::string(prefix) + Short(cls) + Short(name);
  for (const auto& p : props) r += p;
  // The first zero ends the property list and the second ends the children; both are written even
  // when there are none.
  return r + '\0' + std::string(children) + '\0';
}

std::string Form(std::string_view component) { return "TPF0" + std::string(component); }

std::string OneValue(std::string_view value) { return Form(Component("TF", "F", {Prop("P", value)})); }

// Spaces may stand between pairs but not inside one: "06 03" reads 06 at index 0, skips index 2
// and reads 03 at index 3. Text that is not hexadecimal makes stoi throw.
std::string Hex(std::string_view hex) {
  std::string r;
  for (std::size_t i = 0; i < hex.size();) {
    if (hex[i] == ' ') {
      ++i;
      continue;
    }
    r += char(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16));
    i += 2;
  }
  return r;
}

}  // namespace bin
}  // namespace formtext
