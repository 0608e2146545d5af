// LayoutText: a layout's text form as the designer edits it — the event
// lines it keeps itself (the design root is the ancestor, which has none of
// the module's handlers), and the object blocks the clipboard carries.
//
// Everything here works on the text form as the platform writes it (two
// spaces a level, one item a line); NormalizedLayout brings any readable
// text form to it.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

// An event property of a component that names a handler of the module.
struct TEventBinding {
  std::string Component;  // the object's name; the root's own name for the root
  std::string Event;      // "OnClick"
  std::string Handler;    // "Button1Click"
};

// An object of a layout: its name and class, as its header line gives them.
struct TLayoutObject {
  std::string Name;
  std::string ClassName;
  int Depth = 0;  // 0 for the outermost
};

// Text form to binary and back: a readable layout in the platform's own
// text form. Raises EParserError for text that cannot be read.
std::string NormalizedLayout(std::string_view text);

// Takes out the property lines that `isEvent(className, property)` calls
// events, appending each one to `events`; the rest of the text stays.
using TIsEvent = std::function<bool(const std::string& className, const std::string& property)>;
std::string TakeEvents(std::string_view text, const TIsEvent& isEvent, std::vector<TEventBinding>& events);
// Puts event lines into the objects they belong to where the writer puts
// properties: `rank(className, property)` gives a property's place among
// those the class publishes, -1 for data it defines itself (which the
// writer puts after all published ones).
using TPropertyRank = std::function<int(const std::string& className, const std::string& property)>;
std::string PutEvents(std::string_view text, const std::vector<TEventBinding>& events, const TPropertyRank& rank);

// The block "object Name: TClass ... end" of the object named `name`, at
// any depth, moved to the first column; empty when there is none.
std::string ObjectBlock(std::string_view text, std::string_view name);
// The objects of `blocks` (one or more blocks in the first column), every
// depth, in order.
std::vector<TLayoutObject> ObjectsIn(std::string_view blocks);
// `blocks` with objects renamed (old name to new name, case ignored).
std::string RenameObjects(std::string_view blocks, const std::map<std::string, std::string>& renames);
// `text` with `blocks` added as the last children of the object `parent`.
std::string InsertChildren(std::string_view text, std::string_view parent, std::string_view blocks);
