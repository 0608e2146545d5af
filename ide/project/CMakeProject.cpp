/*
 * Creates a CMakeLists.txt for a directory, or adds one unit and its layout to the lists of a file
 * written here earlier. AddUnitToCMakeProject looks for the file first: with none there,
 * NewProject makes the whole text; otherwise the text is split into lines, and ExtendLists edits
 * them in memory if one of them equals OwnMark. The result is written back only when a list grew,
 * through a pending file that takes its name once the text is complete.
 */
#include "CMakeProject.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <sstream>
#include <vector>

#include "FileOutput.h"
#include "SysUtils.h"

namespace fs = std::filesystem;

namespace {

// The line by which the IDE knows the file as its own.
constexpr std::string_view OwnMark = "# Written by kalbrin-ide: `kalbrin-ide new` adds each new unit and layout";
// The two leading spaces are part of the key: a UNITS line indented in another way is not found,
// and the file is then left alone with a note.
constexpr std::string_view UnitsKey = "  UNITS";
constexpr std::string_view LayoutsKey = "  LAYOUTS";

std::string NewProject(const std::string& name, const std::string& unit, const std::string& layout) {
  std::string text;
  text += "# The package " + name + ", from the units and layouts of this directory.\n";
  text += std::string(OwnMark) + "\n# to the lists below.\n";
  text += "cmake_minimum_required(VERSION 3.25)\n";
  text += "project(" + name + " LANGUAGES CXX)\n";
  text += "set(CMAKE_CXX_STANDARD 20)\n";
  text += "find_package(Kalbrin REQUIRED)\n\n";
  text += "kalbrin_package(" + name + "\n";
  text += "  DESCRIPTION \"" + name + "\"\n";
  text += "  REQUIRES rtl70 vcl70 kalbrin70\n";
  text += std::string(UnitsKey) + " " + unit + "\n";
  if (!layout.empty()) text += std::string(LayoutsKey) + " " + layout + "\n";
  text += ")\n";
  return text;
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

bool IsListLine(const std::string& line, std::string_view key) {
  return line.starts_with(key) && (line.size() == key.size() || line[key.size()] == ' ');
}

// Appends `item` to the list line unless the list holds it already.
bool AddToList(std::string& line, const std::string& item) {
  // Whole words are compared, so Unit1 is still added to a line that holds only Unit10.
  std::istringstream words(line);
  for (std::string word; words >> word;)
    if (word == item) return false;
  line += " " + item;
  return true;
}

// Adds the unit and the layout to the lists of a file the IDE wrote; false
// when its UNITS list is no longer there.
bool ExtendLists(std::vector<std::string>& lines, const std::string& unit, const std::string& layout,
                 bool& changed) {
  auto units = std::find_if(lines.begin(), lines.end(), [](const std::string& l) { return IsListLine(l, UnitsKey); });
  if (units == lines.end()) return false;
  changed = AddToList(*units, unit);
  if (layout.empty()) return true;
  auto layouts =
      std::find_if(lines.begin(), lines.end(), [](const std::string& l) { return IsListLine(l, LayoutsKey); });
  if (layouts == lines.end()) {
    // A project begun without a layout has no LAYOUTS line, so one is put right below UNITS. The
    // insertion invalidates `units`, which is not used after it.
    lines.insert(units + 1, std::string(LayoutsKey) + " " + layout);
    changed = true;
  } else if (AddToList(*layouts, layout)) {
    changed = true;
  }
  return true;
}

std::string ReadText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  // An empty file sets the fail bit of `text`, not of `in`, so it reads as an empty string; a file
  // that would not open raises.
  if (!in) throw EInOutError(Format("Cannot read file \"%s\"", {path.string()}));
  return text.str();
}

void WriteText(const fs::path& path, const std::string& text, bool replace) {
  TPendingFile file(path);
  file.Write(text);
  file.Publish(replace);
}

}  // namespace

std::string PackageNameFor(const fs::path& directory) {
  fs::path dir = fs::absolute(directory.empty() ? fs::path(".") : directory).lexically_normal();
  // A trailing separator leaves an empty file name: "src/forms/" is taken back to "src/forms" and
  // gives "forms". The root still has no name and ends as "Package".
  if (dir.filename().empty()) dir = dir.parent_path();
  std::string name = dir.filename().string();
  for (char& c : name)
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_' && c != '-' && c != '.' && c != '+') c = '_';
  return name.empty() ? "Package" : name;
}

TProjectUpdate AddUnitToCMakeProject(const fs::path& directory, const std::string& unit, const std::string& layout) {
  TProjectUpdate update;
  update.File = directory / "CMakeLists.txt";
  std::error_code ec;
  // The link itself is looked at, so a dangling link counts as an existing file and is not written
  // over; reading it then raises EInOutError.
  if (!fs::exists(fs::symlink_status(update.File, ec))) {
    WriteText(update.File, NewProject(PackageNameFor(directory), unit, layout), false);
    update.Changed = true;
    return update;
  }
  const std::string text = ReadText(update.File);
  std::vector<std::string> lines = Lines(text);
  const bool own = std::find(lines.begin(), lines.end(), OwnMark) != lines.end();
  const std::string what = layout.empty() ? unit : unit + " and " + layout;
  if (!own || !ExtendLists(lines, unit, layout, update.Changed)) {
    update.Note = Format("%s is not the one kalbrin-ide wrote and is left as it is: add %s to it yourself",
                         {update.File.string(), what});
    return update;
  }
  if (!update.Changed) return update;
  std::string extended;
  for (const std::string& line : lines) extended += line + "\n";
  WriteText(update.File, extended, true);
  return update;
}
