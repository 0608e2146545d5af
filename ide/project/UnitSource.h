// UnitSource: a designed module's Pascal unit as the designer keeps it. The
// designer owns three things in it: the component fields and handler
// declarations right after the class header line, the units of the
// components' classes in the interface's uses clause, and the handlers'
// bodies in the implementation. Everything else stays as written.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "SysUtils.h"

// A unit the designer cannot keep: "<what> on line <n>" or what is missing.
DECLARE_EXCEPTION(EUnitSourceError, Exception)

struct TUnitField {
  std::string Name;      // "Button1"
  std::string TypeName;  // "TButton"
};

struct TUnitHandler {
  std::string Name;       // "Button1Click"
  std::string Params;     // as the unit writes them: "Sender: TObject"
  std::string EventType;  // "TNotifyEvent"; empty when only the unit's text is known
};

// What a designed module's unit declares for the designer.
struct TUnitDeclaration {
  std::string ClassName;              // "TBox1"
  std::string AncestorName;           // "TBox"
  std::vector<TUnitField> Fields;     // in the order declared
  std::vector<TUnitHandler> Handlers;  // whose declarations or bodies the unit has
};

// What the designer wants the unit to say.
struct TUnitDesign {
  std::vector<TUnitField> Fields;      // creation order
  std::vector<std::string> Units;      // units the classes of the fields need
  std::vector<TUnitHandler> Handlers;  // every handler an event names
};

class TUnitSource {
 public:
  // Raises EUnitSourceError for a unit without "interface", without a
  // class header "TName = class(TAncestor)" in its interface, or without
  // "implementation" and the final "end.".
  explicit TUnitSource(std::string text);

  // The class, and the fields and handlers declared after its header.
  const TUnitDeclaration& Declaration() const { return declaration_; }
  const std::string& ClassName() const { return declaration_.ClassName; }
  const std::string& AncestorName() const { return declaration_.AncestorName; }
  const std::vector<TUnitField>& Fields() const { return declaration_.Fields; }
  const std::vector<TUnitHandler>& Handlers() const { return declaration_.Handlers; }
  const std::string& Text() const { return text_; }

  // The unit as `design` wants it: the field and handler declarations after
  // the class header rewritten (fields first, in the design's order; a
  // handler that is named no more goes only when its body is still empty),
  // missing units appended to the interface's uses clause, an empty body
  // added for each new handler before the unit's final part.
  std::string Updated(const TUnitDesign& design) const;

 private:
  void Parse();

  std::string text_;
  TUnitDeclaration declaration_;
};
