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
#include <set>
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

// The edits that turned `before` into `after` (two texts as the platform
// writes them, objects matched by name) made to `source`, the text `before`
// was read from: a value changed, a property or an object added or taken
// out. Every other line of `source` stays as it is: what the platform does
// not write or know, the order and spelling of values, the line endings.
std::string MergeEdits(std::string_view source, std::string_view before, std::string_view after);
// `text` with LF line endings and no byte order mark.
std::string PlainLayout(std::string_view text);
// `text` with the object `from` named `to`, every other byte as it was.
std::string WithObjectRenamed(std::string_view text, std::string_view from, std::string_view to);
// The names (upper case) of the objects that have bounds (Width or Height)
// or children: what a control would be.
std::set<std::string> PlacedObjects(std::string_view text);
// The names (upper case) of the inline frames ("inline Frame21: TFrame2").
std::set<std::string> InlineObjects(std::string_view text);
// Whether the layout's root is written "inherited": its class's ancestor
// has a layout of its own, which is read first.
bool IsInheritedLayout(std::string_view text);
// The properties an object's block lists (the object itself, not its
// children), each with its value as written (continuation lines joined by
// a blank); empty when there is no such object.
std::vector<std::pair<std::string, std::string>> PropertiesOf(std::string_view text, std::string_view object);
// `text` with the object's property set to `value`, in its place, or added
// after its last property.
std::string WithProperty(std::string_view text, std::string_view object, std::string_view property,
                         std::string_view value);
