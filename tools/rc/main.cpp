// kalbrin-rc: writes the C++ source that embeds a module's resources.
//
//   kalbrin-rc --output FILE.cpp --prefix SYMBOL
//              [--strings FILE.rc]... [--string ID FILE]... [--form FILE]...
//              [--rcdata NAME FILE]... [--icon NAME FILE]... [--bitmap NAME FILE]...
//
// Exit status 0 on success, 1 on bad input (message on standard error),
// 2 on bad usage.

#include <cctype>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "ResourceScript.h"

namespace {

constexpr const char* Usage =
    "usage: kalbrin-rc --output FILE.cpp --prefix SYMBOL [--strings FILE.rc]... [--string ID FILE]...\n"
    "                  [--form FILE]... [--rcdata NAME FILE]... [--icon NAME FILE]... [--bitmap NAME FILE]...\n";

// Carries no message and does not derive from std::exception, so main needs a separate handler to
// turn it into the usage text and status 2.
struct UsageError {};

// Binary mode keeps the bytes as they are on disk, so line ends reach the callers unconverted.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw rc::ScriptError(path + ": cannot open");
  std::ostringstream content;
  content << in.rdbuf();
  return content.str();
}

// Letters are upper-cased and only letters, digits and underscores pass: "app_icon" becomes
// "APP_ICON", while "app-icon" throws.
std::string ResourceName(const std::string& name) {
  std::string upper;
  for (char c : name) {
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_') throw rc::ScriptError("bad resource name '" + name + "'");
    upper += char(std::toupper(static_cast<unsigned char>(c)));
  }
  // An empty name passes the loop untouched, so it is caught here and ends as a usage error.
  if (upper.empty()) throw UsageError{};
  return upper;
}

// Decimal only, and the whole text must be a number that fits 32 bits: for "12abc" stoul stops
// with used at 2 while the size is 5, so it is rejected.
std::uint32_t StringIdentifier(const std::string& text) {
  std::size_t used = 0;
  unsigned long id = 0;
  try {
    id = std::stoul(text, &used);
  } catch (const std::exception&) {
    // stoul throws on text without digits and on overflow; both join the common error below.
    used = 0;
  }
  if (used == 0 || used != text.size() || id > 0xFFFFFFFFul) throw rc::ScriptError("bad string identifier '" + text + "'");
  return std::uint32_t(id);
}

rc::Resource StringResource(std::uint32_t id, std::string text) {
  rc::Resource r;
  r.Type = rc::Kind::String;
  r.Identifier = id;
  r.Text = std::move(text);
  return r;
}

// Records only the path and size; the content is not loaded here.
rc::Resource FileResource(rc::Kind kind, std::string name, const std::string& path) {
  rc::Resource r;
  r.Type = kind;
  r.Name = std::move(name);
  // An absolute path stays valid whatever directory it is later used from.
  r.File = std::filesystem::absolute(path).string();
  std::error_code error;
  r.Size = std::filesystem::file_size(path, error);
  if (error) throw rc::ScriptError(path + ": " + error.message());
  return r;
}

struct Arguments {
  std::string Output, Prefix;
  std::vector<rc::Resource> Resources;
};

// Resources keep command-line order, and a repeated --output or --prefix replaces the earlier
// value.
Arguments ParseArguments(int argc, char** argv) {
  Arguments args;
  int i = 1;
  // Shares i with the loop, so each call consumes one argument; an option missing its value at the
  // end of the line throws.
  auto next = [&]() -> std::string {
    if (i >= argc) throw UsageError{};
    return argv[i++];
  };
  while (i < argc) {
    const std::string option = next();
    if (option == "--output") {
      args.Output = next();
    } else if (option == "--prefix") {
      args.Prefix = next();
    } else if (option == "--strings") {
      const std::string path = next();
      for (rc::StringEntry& e : rc::ParseStringTable(ReadFile(path), path))
        args.Resources.push_back(StringResource(e.Identifier, std::move(e.Text)));
    } else if (option == "--string") {
      // Taken in its own statement because the evaluation order of function arguments is
      // unspecified, and the identifier must be consumed before the file.
      const std::uint32_t id = StringIdentifier(next());
      args.Resources.push_back(StringResource(id, rc::NormalizeLineEnds(ReadFile(next()))));
    } else if (option == "--form") {
      const std::string path = next();
      // The resource name comes from the form's content, not from the command line.
      args.Resources.push_back(FileResource(rc::Kind::RCData, rc::FormClassName(ReadFile(path), path), path));
    } else if (option == "--rcdata" || option == "--icon" || option == "--bitmap") {
      const rc::Kind kind = option == "--rcdata" ? rc::Kind::RCData : option == "--icon" ? rc::Kind::Icon : rc::Kind::Bitmap;
      std::string name = ResourceName(next());
      args.Resources.push_back(FileResource(kind, std::move(name), next()));
    } else {
      throw UsageError{};
    }
  }
  // Checked after the loop so that options may come in any order.
  if (args.Output.empty() || args.Prefix.empty()) throw UsageError{};
  return args;
}

// Whole or not at all: a failed run leaves no half-written source behind.
void WriteFile(const std::string& path, const std::string& content) {
  const std::string temporary = path + ".tmp";
  {
    // The inner scope closes the stream before the rename.
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out << content;
    // Flushing forces out buffered bytes, so a write error shows before the old output is
    // replaced.
    if (!out.flush()) throw rc::ScriptError(temporary + ": cannot write");
  }
  std::filesystem::rename(temporary, path);
}

}  // namespace

int main(int argc, char** argv) {
  try {
    Arguments args = ParseArguments(argc, argv);
    // The source is generated in full before the output is touched.
    WriteFile(args.Output, rc::GenerateSource(args.Resources, args.Prefix));
    return 0;
  } catch (const UsageError&) {
    std::cerr << Usage;
    return 2;
  } catch (const std::exception& e) {
    std::cerr << "kalbrin-rc: " << e.what() << '\n';
    return 1;
  }
}
