/*
 * Maps event types to their parameter lists in Pascal and in C++, from one constant table. A
 * lookup goes either by the event type's name or by a Pascal parameter list, which is compared
 * after WithoutSpaces has brought both sides to one form. Both scan the rows in order and return a
 * pointer into the table, so the result stays valid for the whole run and must not be freed; null
 * means no row fits.
 */
#include "EventSignatures.h"

#include <cctype>
#include <string>

namespace {

// What the platform's event types pass (their TEvent parameters).
constexpr TEventSignature Signatures[] = {
    {"TNotifyEvent", "Sender: TObject", "TObject*"},
    {"TMouseEvent", "Sender: TObject; Button: TMouseButton; Shift: TShiftState; X, Y: Integer",
     "TObject*, TMouseButton, TShiftState, int, int"},
    {"TMouseMoveEvent", "Sender: TObject; Shift: TShiftState; X, Y: Integer", "TObject*, TShiftState, int, int"},
    {"TKeyEvent", "Sender: TObject; var Key: Word; Shift: TShiftState", "TObject*, Word&, TShiftState"},
    {"TKeyPressEvent", "Sender: TObject; var Key: Char", "TObject*, char&"},
    {"TCloseEvent", "Sender: TObject; var Action: TCloseAction", "TObject*, TCloseAction&"},
    {"TCloseQueryEvent", "Sender: TObject; var CanClose: Boolean", "TObject*, bool&"},
    {"TContextPopupEvent", "Sender: TObject; MousePos: TPoint; var Handled: Boolean", "TObject*, TPoint, bool&"},
    {"TCanResizeEvent", "Sender: TObject; var NewWidth, NewHeight: Integer; var Resize: Boolean",
     "TObject*, int&, int&, bool&"},
    {"TConstrainedResizeEvent", "Sender: TObject; var MinWidth, MinHeight, MaxWidth, MaxHeight: Integer",
     "TObject*, int&, int&, int&, int&"},
    {"TDragDropEvent", "Sender, Source: TObject; X, Y: Integer", "TObject*, TObject*, int, int"},
    {"TDragOverEvent", "Sender, Source: TObject; X, Y: Integer; State: TDragState; var Accept: Boolean",
     "TObject*, TObject*, int, int, TDragState, bool&"},
    {"TEndDragEvent", "Sender, Target: TObject; X, Y: Integer", "TObject*, TObject*, int, int"},
    {"TMouseWheelEvent",
     "Sender: TObject; Shift: TShiftState; WheelDelta: Integer; MousePos: TPoint; var Handled: Boolean",
     "TObject*, TShiftState, int, TPoint, bool&"},
    {"TMouseWheelUpDownEvent", "Sender: TObject; Shift: TShiftState; MousePos: TPoint; var Handled: Boolean",
     "TObject*, TShiftState, TPoint, bool&"},
    {"TTVChangedEvent", "Sender: TObject; Node: TTreeNode", "TObject*, TTreeNode*"},
    {"TTVExpandedEvent", "Sender: TObject; Node: TTreeNode", "TObject*, TTreeNode*"},
    {"TTVChangingEvent", "Sender: TObject; Node: TTreeNode; var AllowChange: Boolean", "TObject*, TTreeNode*, bool&"},
    {"TTabChangingEvent", "Sender: TObject; var AllowChange: Boolean", "TObject*, bool&"},
    {"TUDChangingEvent", "Sender: TObject; var AllowChange: Boolean", "TObject*, bool&"},
    {"TUDClickEvent", "Sender: TObject; Button: TUDBtnType", "TObject*, TUDBtnType"},
    {"TLVChangeEvent", "Sender: TObject; Item: TListItem; Change: TItemChange", "TObject*, TListItem*, TItemChange"},
    {"TLVSelectItemEvent", "Sender: TObject; Item: TListItem; Selected: Boolean", "TObject*, TListItem*, bool"},
    {"TLVColumnClickEvent", "Sender: TObject; Column: TListColumn", "TObject*, TListColumn*"},
    {"TMenuDrawItemEvent", "Sender: TObject; ACanvas: TCanvas; ARect: TRect; Selected: Boolean",
     "TObject*, TCanvas*, TRect, bool"},
    {"TMenuMeasureItemEvent", "Sender: TObject; ACanvas: TCanvas; var Width, Height: Integer",
     "TObject*, TCanvas*, int&, int&"},
};

// Blanks, tabs and line breaks go and letters become capitals, as Pascal ignores case: "Sender:
// TObject" and "sender :tobject" both give "SENDER:TOBJECT". The cast is needed because
// std::toupper is undefined for a negative char.
std::string WithoutSpaces(std::string_view text) {
  std::string out;
  for (char c : text)
    if (c != ' ' && c != '\t' && c != '\r' && c != '\n') out += char(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

}  // namespace

// The name has to match exactly, case included. TCppUnitSource::UpdatedSource takes null as the
// sign to use the handler's own parameters.
const TEventSignature* FindEventSignature(std::string_view eventType) {
  for (const TEventSignature& s : Signatures)
    if (eventType == s.EventType) return &s;
  return nullptr;
}

// Parameter names and grouping count too: "X: Integer; Y: Integer" does not equal "X, Y: Integer".
// Some rows share a list, and the earlier one wins: the parameters of TTVExpandedEvent give
// TTVChangedEvent, and those of TUDChangingEvent give TTabChangingEvent. The C++ text is the same
// within each pair, so rely on the result for its parameters, not to tell the event type.
const TEventSignature* FindEventSignatureOfParams(std::string_view pascalParams) {
  const std::string wanted = WithoutSpaces(pascalParams);
  for (const TEventSignature& s : Signatures)
    if (WithoutSpaces(s.Pascal) == wanted) return &s;
  return nullptr;
}
