// DesignTools: the designer's everyday tools over the selection — lining
// it up, making it one size, the tab order of a container's children,
// stepping through the components, and the default event handler a double
// click adds. Each change is one step of undo.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "FormDesigner.h"

enum class TAlignEdge : std::uint8_t { Left, Right, Top, Bottom, HCenter, VCenter, HSpace, VSpace };
enum class TSizeSide : std::uint8_t { Width, Height };
enum class TSizeTo : std::uint8_t { Largest, Smallest };

// Lines the selected controls up on the first one chosen's edge or centre;
// HSpace and VSpace spread them evenly between the outermost two.
// EDesignError without two controls selected.
void AlignSelection(TFormDesigner& designer, TAlignEdge edge);
// Makes the selected controls as wide (or tall) as the largest or the
// smallest of them. EDesignError without two controls selected.
void SizeSelection(TFormDesigner& designer, TSizeSide side, TSizeTo to);
// Gives the named controls, children of one container, the tab orders
// 0, 1, ... in that order. EDesignError for an unknown name, a control
// without a window, or controls of different containers.
void SetTabOrder(TFormDesigner& designer, const std::vector<std::string>& names);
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
