// UnitSource: a designed module's Pascal unit as the designer keeps it. The
// designer owns three things in it: the component fields and handler
// declarations in the part of the class before its first visibility
// section, the units of the components' classes in the interface's uses
// clause, and the handlers' bodies in the implementation. The unit is read
// as tokens, and saving adds or takes out only those declarations, units
// and bodies: every other byte (comments, directives, spaces, each line's
// own line end, the developer's own declarations) stays as written.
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
  std::string UnitName;                // "Unit1"; empty for a C++ unit
};

// What the designer wants the unit to say.
struct TUnitDesign {
  std::vector<TUnitField> Fields;      // creation order
  std::vector<std::string> Units;      // units the classes of the fields need
  std::vector<TUnitHandler> Handlers;  // every handler an event names
  // The components of the layout as it was read or last saved: a field of
  // one of them goes when the design has it no more. Any other field is
  // the developer's.
  std::vector<std::string> FormerComponents;
};

// Whether a Pascal unit links its layout ({$R *.DFM}, outside comments).
bool UnitLinksLayout(std::string_view text);

class TUnitSource {
 public:
  // Raises EUnitSourceError for a unit without "interface", without a
  // class header "TName = class(TAncestor)" in its interface, or without
  // "implementation" and the final "end." (comments and strings do not
  // count).
  explicit TUnitSource(std::string text);

  // The class, and the fields and handlers declared after its header.
  const TUnitDeclaration& Declaration() const { return declaration_; }
  const std::string& ClassName() const { return declaration_.ClassName; }
  const std::string& AncestorName() const { return declaration_.AncestorName; }
  const std::vector<TUnitField>& Fields() const { return declaration_.Fields; }
  const std::vector<TUnitHandler>& Handlers() const { return declaration_.Handlers; }
  const std::string& Text() const { return text_; }

  // The unit as `design` wants it: a new field declared after the one
  // before it in the design's order (the first after the class header),
  // a new handler likewise after the fields; a former component's field
  // taken out, and a handler's declaration and body once it is named no
  // more and its body is still empty; missing units added at the end of
  // the interface's uses clause; an empty body for each new handler before
  // the unit's final part (initialization, finalization, or its end.).
  std::string Updated(const TUnitDesign& design) const;

 private:
  std::string text_;
  TUnitDeclaration declaration_;
};
