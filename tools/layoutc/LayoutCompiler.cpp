#include "LayoutCompiler.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <set>
#include <sstream>
#include <unordered_map>
#include <vector>

#include "CppNames.h"
#include "Qzreg.h"
#include "SysUtils.h"
#include "TypInfo.h"

namespace {

// ---------------------------------------------------------------------------
// What a layout names

struct TEventEntry {
  std::string Property;
  std::string Handler;
  std::string EventType;  // the name of the event's type, as TypeInfo() takes it
  int Line = 0;
};

struct TComponentEntry {
  std::string ClassName;
  std::string Name;
  bool Inherited = false;  // the ancestor's component: its field is the ancestor's
  int Line = 0;
  std::vector<TEventEntry> Events;
  std::vector<TComponentEntry> Children;
};

[[noreturn]] void LayoutError(const std::string& what, int line) {
  throw EParserError(Format("%s on line %d", {what, line}));
}

// The text's lines, each without its indentation; line n is rows[n - 1].
std::vector<std::string_view> IndentedRows(std::string_view text) {
  std::vector<std::string_view> rows;
  for (std::size_t start = 0; start <= text.size();) {
    std::size_t end = std::min(text.find('\n', start), text.size());
    std::string_view row = text.substr(start, end - start);
    row.remove_prefix(std::min(row.find_first_not_of(" \t"), row.size()));
    rows.push_back(row);
    start = end + 1;
  }
  return rows;
}

// The line of each entry header (object, inherited, inline), in the order
// the binary form holds the entries: the text reader keeps that order. A
// header is the first word of its line; values never start with one.
std::vector<int> EntryLines(const std::vector<std::string_view>& rows) {
  std::vector<int> lines;
  for (std::size_t i = 0; i < rows.size(); ++i)
    for (std::string_view keyword : {"object ", "inherited ", "inline "})
      if (rows[i].starts_with(keyword)) lines.push_back(int(i) + 1);
  return lines;
}

// The line of `property = value` after the header on `headerLine`: the
// search starts there, so that each event costs the lines of its entry.
int PropertyLine(const std::vector<std::string_view>& rows, int headerLine, const std::string& property) {
  for (std::size_t i = std::size_t(headerLine); i < rows.size(); ++i) {
    const std::string_view row = rows[i];
    if (!row.starts_with(property)) continue;
    const std::size_t next = row.find_first_not_of(" \t", property.size());
    if (next != std::string_view::npos && row[next] == '=') return int(i) + 1;
  }
  return headerLine;
}

// ---------------------------------------------------------------------------
// Event types

// A class the compiler knows: the platform's registered classes and the
// container base classes.
TClass KnownClass(std::string_view name) {
  if (TClass cls = GetClass(name)) return cls;
  for (TClass cls : BaseContainerClassArray)
    if (cls->ClassNameIs(name)) return cls;
  return nullptr;
}

// The type name of event `property` on class `className`. Of a class the
// compiler does not know (the root class, a developer's own component) the
// event is typed as the container base classes type it.
std::string EventTypeOf(const std::string& className, const std::string& property, int line) {
  if (TClass cls = KnownClass(className)) {
    const TPropInfo* prop = GetPropInfo(cls, property);
    if (!prop || prop->PropType->Kind != tkMethod)
      LayoutError(Format("%s has no event %s", {cls->ClassName(), property}), line);
    return prop->PropType->Name;
  }
  for (TClass cls : BaseContainerClassArray)
    if (const TPropInfo* prop = GetPropInfo(cls, property); prop && prop->PropType->Kind == tkMethod)
      return prop->PropType->Name;
  LayoutError(Format("The type of event %s of %s is not known: no container class has it", {property, className}),
              line);
}

// An event of a class the compiler does not know: On and a capital.
bool LooksLikeEvent(const std::string& property) {
  return property.size() > 2 && property.starts_with("On") && std::isupper(static_cast<unsigned char>(property[2]));
}

bool IsEvent(const std::string& className, const std::string& property) {
  if (TClass cls = KnownClass(className)) {
    const TPropInfo* prop = GetPropInfo(cls, property);
    return prop ? prop->PropType->Kind == tkMethod : LooksLikeEvent(property);  // EventTypeOf refuses the latter
  }
  return LooksLikeEvent(property);
}

// ---------------------------------------------------------------------------
// Reading the binary form

class TLayoutReader {
 public:
  TLayoutReader(std::string_view text)
      : rows_(IndentedRows(text)), lines_(EntryLines(rows_)), stream_(ObjectTextToBinary(text)), reader_(&stream_) {}

  TComponentEntry ReadRoot() {
    reader_.ReadSignature();
    return ReadEntry();
  }

 private:
  int NextEntryLine() { return next_ < lines_.size() ? lines_[next_++] : lines_.empty() ? 1 : lines_.back(); }

  TComponentEntry ReadEntry() {
    TComponentEntry entry;
    TFilerFlags flags;
    int childPos = 0;
    reader_.ReadPrefix(flags, childPos);
    entry.Inherited = flags.Contains(ffInherited);
    entry.ClassName = reader_.ReadStr();
    entry.Name = reader_.ReadStr();
    entry.Line = NextEntryLine();
    while (!reader_.EndOfList()) {
      const std::string property = reader_.ReadStr();
      if (reader_.NextValue() == vaIdent && IsEvent(entry.ClassName, property)) {
        TEventEntry event;
        event.Property = property;
        event.Line = PropertyLine(rows_, entry.Line, property);
        event.Handler = reader_.ReadIdent();
        event.EventType = EventTypeOf(entry.ClassName, property, event.Line);
        entry.Events.push_back(std::move(event));
      } else {
        SkipValue();
      }
    }
    reader_.ReadListEnd();
    while (!reader_.EndOfList()) entry.Children.push_back(ReadEntry());
    reader_.ReadListEnd();
    return entry;
  }

  void SkipValue() {
    switch (reader_.NextValue()) {
      case vaList:
        reader_.ReadValue();
        while (!reader_.EndOfList()) SkipValue();
        reader_.ReadListEnd();
        return;
      case vaInt8: case vaInt16: case vaInt32: case vaInt64:
        reader_.ReadInt64();
        return;
      case vaExtended: case vaSingle: case vaDouble:
        reader_.ReadFloat();
        return;
      case vaCurrency:
        reader_.ReadCurrency();
        return;
      case vaDate:
        reader_.ReadDate();
        return;
      case vaString: case vaLString: case vaWString: case vaUTF8String:
        reader_.ReadString();
        return;
      case vaIdent: case vaFalse: case vaTrue: case vaNil: case vaNull:
        reader_.ReadIdent();
        return;
      case vaBinary: {
        reader_.ReadValue();
        std::int32_t size = 0;
        reader_.Read(&size, 4);
        reader_.Skip(size);
        return;
      }
      case vaSet:
        reader_.ReadValue();
        while (!reader_.ReadStr().empty()) {
        }
        return;
      case vaCollection:
        reader_.ReadValue();
        while (!reader_.EndOfList()) {
          if (reader_.NextValue() != vaList) reader_.ReadInteger();  // an item's index
          reader_.ReadListBegin();
          while (!reader_.EndOfList()) {
            reader_.ReadStr();
            SkipValue();
          }
          reader_.ReadListEnd();
        }
        reader_.ReadListEnd();
        return;
    }
    reader_.ReadValue();  // the reader refuses the unknown kind
  }

  std::vector<std::string_view> rows_;
  std::vector<int> lines_;
  std::size_t next_ = 0;
  TStringStream stream_;
  TReader reader_;
};

// ---------------------------------------------------------------------------
// Names

// Identifiers of the text form are C++ identifiers unless C++ keeps them.
void CheckCppName(const std::string& name, const char* what, int line) {
  if (IsCppReservedName(name))
    LayoutError(Format("The %s name %s cannot be a C++ name", {std::string(what), name}), line);
}

struct TMember {
  std::string Type;  // the field's class, or the handler's event type
  int Line;
};

// The root class's members: fields of the components that are not the
// ancestor's, and one handler per name however many events use it.
class TRootMembers {
 public:
  explicit TRootMembers(const TComponentEntry& root) {
    CheckCppName(root.ClassName, "class", root.Line);
    AddEvents(root);
    for (const TComponentEntry& child : root.Children) AddComponent(child);
    for (const auto& [name, handler] : handlers_)
      if (auto field = FindField(name)) {
        LayoutError(Format("The handler %s has the name of the component on line %d", {name, field->second.Line}),
                    handler.Line);
      }
  }

  const std::vector<std::pair<std::string, TMember>>& Fields() const { return fields_; }
  const std::vector<std::pair<std::string, TMember>>& Handlers() const { return handlerOrder_; }

 private:
  const std::pair<std::string, TMember>* FindField(const std::string& name) const {
    auto at = fieldsByName_.find(UpperCase(name));
    return at == fieldsByName_.end() ? nullptr : &fields_[at->second];
  }

  void AddComponent(const TComponentEntry& entry) {
    CheckCppName(entry.ClassName, "class", entry.Line);
    if (!entry.Name.empty() && !entry.Inherited) {
      CheckCppName(entry.Name, "component", entry.Line);
      // Component names are unique in their owner, letter case ignored.
      if (auto earlier = FindField(entry.Name))
        LayoutError(Format("The component name %s is used on line %d already", {entry.Name, earlier->second.Line}),
                    entry.Line);
      fieldsByName_.emplace(UpperCase(entry.Name), fields_.size());
      fields_.push_back({entry.Name, {entry.ClassName, entry.Line}});
    }
    AddEvents(entry);
    for (const TComponentEntry& child : entry.Children) AddComponent(child);
  }

  void AddEvents(const TComponentEntry& entry) {
    for (const TEventEntry& event : entry.Events) {
      CheckCppName(event.Handler, "handler", event.Line);
      auto [at, added] = handlers_.try_emplace(event.Handler, TMember{event.EventType, event.Line});
      if (added) handlerOrder_.push_back({event.Handler, at->second});
      else if (at->second.Type != event.EventType)
        LayoutError(Format("The handler %s serves a %s on line %d and cannot serve a %s",
                           {event.Handler, at->second.Type, at->second.Line, event.EventType}),
                    event.Line);
    }
  }

  std::vector<std::pair<std::string, TMember>> fields_;
  std::unordered_map<std::string, std::size_t> fieldsByName_;  // upper case: names are unique ignoring case
  std::map<std::string, TMember> handlers_;  // handler names are exact: the method table compares them so
  std::vector<std::pair<std::string, TMember>> handlerOrder_;
};

// ---------------------------------------------------------------------------
// The header

// The platform headers that declare the classes the members use; a class
// the compiler does not know comes from the developer's own headers.
std::set<std::string> IncludesFor(const TRootMembers& members) {
  std::set<std::string> includes = {"TypInfo.h"};
  for (const auto& field : members.Fields())
    if (TClass cls = KnownClass(field.second.Type)) includes.insert(std::string(cls->UnitName) + ".h");
  return includes;
}

// One macro line, its backslash in column `width`.
void MacroLine(std::ostringstream& out, const std::string& text) {
  constexpr std::size_t width = 79;
  out << text << std::string(text.size() < width ? width - text.size() : 1, ' ') << "\\\n";
}

// The members in one declaration per type (the type spelled between
// `prefix` and `suffix`, `star` before each name), a name a line, the
// types in the order they first appear. The compiler
// looks a type's name up through every member the class has declared so
// far, so one lookup per type rather than per member keeps a member's cost
// the same in a class of ten thousand.
void MemberDeclarations(std::ostringstream& out, const std::vector<std::pair<std::string, TMember>>& members,
                        const std::string& prefix, const std::string& suffix, const std::string& star) {
  std::vector<std::string> types;
  std::map<std::string, std::vector<std::string>> namesOf;
  for (const auto& [name, member] : members) {
    auto& names = namesOf[member.Type];
    if (names.empty()) types.push_back(member.Type);
    names.push_back(name);
  }
  for (const std::string& type : types) {
    const std::vector<std::string>& names = namesOf[type];
    const std::string head = "  " + prefix + type + suffix + " ";
    for (std::size_t i = 0; i < names.size(); ++i)
      MacroLine(out, (i == 0 ? head : std::string(head.size(), ' ')) + star + names[i] +
                         (i + 1 == names.size() ? ";" : ","));
  }
}

std::string Header(const TComponentEntry& root, const TRootMembers& members, std::string_view layoutName) {
  const std::string& cls = root.ClassName;
  std::ostringstream out;
  out << "// The part of " << cls << " that its layout " << layoutName << " gives, written by\n"
      << "// kalbrin-layoutc at build time: change the layout, not this file.\n"
      << "#pragma once\n\n";
  out << "#include <cstddef>\n\n";
  for (const std::string& include : IncludesFor(members)) out << "#include \"" << include << "\"\n";

  out << "\n// In the body of class " << cls << ": the layout's components, which reading the\n"
      << "// layout sets, and the handlers its events name, which the unit defines.\n"
      << "// The fields start null as the class record's factory makes the instance\n"
      << "// (an initialiser each would cost the compiler more than the rest).\n";
  MacroLine(out, "#define " + cls + "_LAYOUT");
  MacroLine(out, " public:");
  MemberDeclarations(out, members.Fields(), "", "", "*");
  MemberDeclarations(out, members.Handlers(), "EventHandler<", ">", "");
  MacroLine(out, "");
  out << " private:\n";

  out << "\n// The published fields and methods of the layout: " << cls << "::Published\n"
      << "// derives from " << cls << "_LayoutTable<" << cls << ">. A field is data, its\n"
      << "// place in the instance; the compiler accepts offsetof of a class without\n"
      << "// virtual bases.\n"
      << "#pragma GCC diagnostic push\n"
      << "#pragma GCC diagnostic ignored \"-Winvalid-offsetof\"\n"
      << "template <class C>\n"
      << "struct " << cls << "_LayoutTable {\n";
  if (!members.Fields().empty()) {
    out << "  static constexpr TFieldInfo Fields[] = {\n";
    for (const auto& [name, field] : members.Fields())
      out << "      {\"" << name << "\", &" << field.Type << "::ClassRecord, nullptr, nullptr, offsetof(C, " << name
          << ")},\n";
    out << "  };\n";
  }
  if (!members.Handlers().empty()) {
    out << "  static constexpr TMethodInfo Methods[] = {\n";
    for (const auto& [name, handler] : members.Handlers())
      out << "      PublishedMethod<" << handler.Type << ", &C::" << name << ">(\"" << name << "\", TypeInfo("
          << handler.Type << ")),\n";
    out << "  };\n";
  }
  out << "};\n"
      << "#pragma GCC diagnostic pop\n";
  return out.str();
}

// Every component's class must be declared somewhere the build sees:
// otherwise the header would name a class that does not exist.
void CheckClassesDeclared(const TComponentEntry& entry, const std::set<std::string>& declared) {
  for (const TComponentEntry& child : entry.Children) {
    if (!KnownClass(child.ClassName) && !declared.contains(child.ClassName))
      LayoutError(Format("Class %s is not declared by the platform, a package or the unit", {child.ClassName}),
                  child.Line);
    CheckClassesDeclared(child, declared);
  }
}

}  // namespace

std::set<std::string> ClassesDefinedIn(std::string_view header) {
  std::set<std::string> classes;
  auto word = [&](std::size_t& at) {
    while (at < header.size() && std::isspace(static_cast<unsigned char>(header[at]))) ++at;
    const std::size_t start = at;
    while (at < header.size() && (std::isalnum(static_cast<unsigned char>(header[at])) || header[at] == '_')) ++at;
    return header.substr(start, at - start);
  };
  for (std::size_t at = header.find("class"); at != std::string_view::npos; at = header.find("class", at)) {
    const bool startsWord = at == 0 || !(std::isalnum(static_cast<unsigned char>(header[at - 1])) || header[at - 1] == '_');
    // "enum class" names an enumeration.
    const std::size_t before = header.find_last_not_of(" \t\n", at == 0 ? 0 : at - 1);
    const bool enumeration = at > 0 && before != std::string_view::npos && before >= 3 && header.substr(before - 3, 4) == "enum";
    at += 5;
    if (enumeration) continue;
    if (!startsWord || (at < header.size() && !std::isspace(static_cast<unsigned char>(header[at])))) continue;
    const std::string_view name = word(at);
    while (at < header.size() && std::isspace(static_cast<unsigned char>(header[at]))) ++at;
    if (!name.empty() && at < header.size() && (header[at] == ':' || header[at] == '{')) classes.emplace(name);
  }
  return classes;
}

std::string CompileLayout(std::string_view text, std::string_view layoutName,
                          const std::set<std::string>& declaredClasses) {
  TLayoutReader reader(text);
  const TComponentEntry root = reader.ReadRoot();
  CheckClassesDeclared(root, declaredClasses);
  const TRootMembers members(root);
  return Header(root, members, layoutName);
}
