// DesignTools: the designer's everyday tools over the selection — lining
// it up, making it one size, the tab order of a container's children,
// stepping through the components, and the default event handler a double
// click adds. Each change is one step of undo.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "FormDesigner.h"

// HWindowCenter and VWindowCenter centre the selection in its container.
enum class TAlignEdge : std::uint8_t {
  Left, Right, Top, Bottom, HCenter, VCenter, HSpace, VSpace, HWindowCenter, VWindowCenter
};
enum class TSizeSide : std::uint8_t { Width, Height };
enum class TSizeTo : std::uint8_t { Largest, Smallest, Exactly };
struct TSizing {
  TSizeTo To = TSizeTo::Largest;
  int Value = 0;  // for Exactly
};
enum class TZOrder : std::uint8_t { Front, Back };

// Lines the selected controls up on the first one chosen's edge or centre;
// HSpace and VSpace spread them evenly between the outermost two; the
// window centres move the selection as a whole. One edge per axis at most,
// all of them one change. EDesignError without two controls selected (one
// is enough for the window centres).
void AlignSelection(TFormDesigner& designer, const std::vector<TAlignEdge>& edges);
inline void AlignSelection(TFormDesigner& designer, TAlignEdge edge) { AlignSelection(designer, std::vector{edge}); }
// Makes the selected controls as wide (or tall) as the largest or the
// smallest of them, or a given size; both sides one change. EDesignError
// without two controls selected (one is enough for a given size), or for a
// size below 0.
void SizeSelection(TFormDesigner& designer, std::optional<TSizing> width, std::optional<TSizing> height);
void SizeSelection(TFormDesigner& designer, TSizeSide side, TSizeTo to);
// Gives the named controls, children of one container, the tab orders
// 0, 1, ... in that order. EDesignError for an unknown name, a control
// without a window, or controls of different containers.
void SetTabOrder(TFormDesigner& designer, const std::vector<std::string>& names);
// The container whose tab order the selection's Tab Order edits: the
// selected control's parent, the root when it is selected.
TWinControl* TabOrderContainer(const TFormDesigner& designer);
// The names of the container's windowed children in tab order.
std::vector<std::string> TabOrderNames(const TWinControl* container);
// The non-visual components in creation order (the layout's order).
std::vector<std::string> CreationOrderNames(const TFormDesigner& designer);
// Creates the named non-visual components in that order, the rest of the
// module where it is. EDesignError for an unknown name or a control.
void SetCreationOrder(TFormDesigner& designer, const std::vector<std::string>& names);
// Brings the selected controls in front of their siblings, or sends them
// behind, keeping their order among themselves. EDesignError without a
// control selected.
void ChangeZOrder(TFormDesigner& designer, TZOrder to);
// Selects every component on the root itself (not what they hold).
void SelectAll(TFormDesigner& designer);
// Tab and Shift+Tab: the next (previous) component after the selection, in
// the module's order, the root after the last.
void StepSelection(TFormDesigner& designer, bool forward);

// The event a double click on a component gives a handler: a button's or
// menu item's OnClick, an edit box's OnChange, a timer's OnTimer, the
// root's OnCreate; else OnClick, else the first event; empty for none.
std::string DefaultEventOf(const TFormDesigner& designer, const TComponent* component);
// "<Component><Event less On>", as the IDE names a new handler.
std::string HandlerNameFor(const TComponent* component, const std::string& event);
// Adds (or keeps) the handler of the component's default event; gives its name.
std::string AddDefaultHandler(TFormDesigner& designer, TComponent* component);
// A double click on an event row: its handler, made when it has none.
std::string AddHandler(TFormDesigner& designer, TComponent* component, const std::string& event);

// "Button1: TButton", as the window names a component; the root by the unit's class.
std::string ComponentTitle(const TFormDesigner& designer, const TComponent* component);
