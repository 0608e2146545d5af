// Inspector: the object inspector over the designer's selection — the
// published properties from the type information, in name order, their
// values as the layout's text form writes them, and editing them as typed.
#pragma once

#include <cstdint>
#include <optional>
#include <utility>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "FormDesigner.h"

// The dialog a row's … button opens.
enum class TRowEditor : std::uint8_t { None, Strings, Font };

struct TInspectorRow {
  std::string Name;   // "Caption"; a sub-property "Font.Style"
  // "Hello", "16", "alClient", "[akLeft,akTop]", "True", "clRed", ('One' 'Two') for a list of
  // strings; "(TFont)" for a sub-object
  std::string Value;
  TTypeKind Kind = tkUnknown;
  std::vector<std::string> Choices;  // enumerations, Booleans, named colours, components, handlers
  bool ReadOnly = false;
  // A sub-object or a set: its members' rows follow it, and it unfolds with +/-.
  bool Unfolds = false;
  // A member of a set ("Anchors.akLeft"): True or False.
  bool SetMember = false;
  TRowEditor Editor = TRowEditor::None;
  bool Colour = false;  // its list shows each named colour's swatch
  // A component-valued row that can name some component; only Row() lists
  // them in Choices, as the list grows with the form.
  bool NamesComponents = false;
  // Kept as read: a property the layout gives and the class does not
  // publish (or a placeholder's). Shown greyed, edited as the text of its
  // value, written back in its place.
  bool Kept = false;
};

class TInspector {
 public:
  explicit TInspector(TFormDesigner& designer) : designer_(designer) {}

  // The properties the selected components have in common, name order; a
  // sub-object's sub-properties follow its row. A value the selected
  // components do not share is blank. A single selection's kept properties
  // follow, in the layout's order.
  std::vector<TInspectorRow> Rows() const;
  std::optional<TInspectorRow> Row(const std::string& name) const;
  // The inspector's list of components: the root, then the others in
  // component order.
  std::vector<std::string> ComponentNames() const;
  // The root's components of a class, in component order; kept until the
  // form changes.
  const std::vector<std::string>& ComponentsOf(TClass cls) const;
  // Chooses a component from that list; EDesignError when it has none so named.
  void SelectComponent(const std::string& name);

  // Takes a typed value for every selected component, as one change. A
  // value that cannot be taken raises EDesignError with a one-line message,
  // and every property keeps its value. Naming a handler for an event adds
  // it (with an empty body) to the unit.
  void SetValue(const std::string& name, const std::string& text);
  // Several property rows' values (a dialog's answer) taken as one change.
  void SetValues(const std::vector<std::pair<std::string, std::string>>& values);

  // A row being edited as a person does: the row chosen, text typed, then
  // Enter (Commit) or Escape (Cancel).
  void BeginEdit(const std::string& name);
  void Type(const std::string& text);
  // Backspace: the last character typed (UTF-8) rubbed out.
  void Erase();
  // The whole text of the row's in-place editor, as the person left it.
  void SetEditText(const std::string& text);
  void Commit();
  void Cancel() { editing_.reset(); }
  // Another row or the surface chosen, or the module saved: what was typed
  // is taken; a row only chosen keeps its value.
  void Leave();
  bool Editing() const { return editing_.has_value(); }
  // Whether anything was typed or rubbed out in the row being edited.
  bool EditTyped() const { return editing_ && editing_->Typed; }
  // The row being edited and what was typed into it; empty when none is.
  std::string EditedRow() const { return editing_ ? editing_->Row : std::string(); }
  std::string EditedText() const { return editing_ ? editing_->Text : std::string(); }

 private:
  // The rows, with `listed`'s components in its Choices.
  std::vector<TInspectorRow> Rows(std::string_view listed) const;
  TInspectorRow EditableRow(const std::string& name) const;
  // One property row's value for every selected component, inside a change.
  void Apply(const TInspectorRow& row, const std::string& text);

  TFormDesigner& designer_;
  struct TEdit {
    std::string Row, Text;
    bool Typed = false;
  };
  std::optional<TEdit> editing_;
  mutable std::unordered_map<TClass, std::vector<std::string>> componentsOf_;
  mutable std::uint64_t componentsOfChanges_ = 0;
};

// A list of strings as the layout's text form writes one: ('One' 'Two').
std::string QuotedList(const TStrings* strings);
// The strings of such a list (commas between them may be left out); false
// for text that is none.
bool ParseQuotedList(std::string_view typed, std::vector<std::string>& items);
