// DesignScript: input for the designer's window, one line each, as the
// design command takes it:
//   palette CLASS               a click on that palette item
//   [Shift+]at X Y              a click on the design surface (root client coordinates)
//   [Shift+]drag X1 Y1 X2 Y2    press, move, release
//   select NAME                 that component chosen in the inspector's list
//   set PROPERTY VALUE          VALUE typed into that inspector row, then Enter
//   key [Ctrl+][Shift+]KEY      Enter, Escape, Delete, arrows, ..., or a letter
//   text CHARACTERS             typed into the inspector row being edited
//   save  undo  redo
//   dblclick X Y                a double click on the design surface (the default handler)
//   edit PROPERTY               a click on that inspector row: its editor, the value selected
//   pick PROPERTY VALUE         VALUE chosen from the row's drop-down list
//   tree NAME                   a click on that component in the object tree
//   align left|right|top|bottom|hcenter|vcenter|hspace|vspace
//   size width|height largest|smallest
//   taborder NAME NAME...       the tab order of one container's children
//   menu PATH                   a menu item chosen from the menu bar ("Edit|Undo", "Component|Align...")
//   rightclick X Y              a right click on the design surface: its context menu opens
//   choose ITEM                 that item chosen from the menu open ("Bring to Front")
//   open PROPERTY               a click on that inspector row's … button: its dialog
//   click, item, alt, close     the input queue's lines: for a dialog a step opened, or the window's controls
// The lines after a step that opens a dialog are the dialog's input until
// it closes: key, text, and the input queue's lines.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "DesignTools.h"
#include "DesignerWindow.h"
#include "Messages.h"

// A line that cannot be read: "line <n>: <why>". The same for a line the
// designer refuses while the script runs.
DECLARE_EXCEPTION(EDesignScriptError, Exception)

enum class TDesignVerb : std::uint8_t {
  Palette, At, Drag, Select, Set, Key, Text, Save, Undo, Redo, DblClick, Edit, Pick, Tree, Align, Size, TabOrder,
  Menu, RightClick, Choose, Open, Input
};

struct TDesignStep {
  TDesignVerb Kind = TDesignVerb::Palette;
  int Line = 0;
  std::string Name;  // Palette: class; Select, Tree: component; Set, Edit, Pick: property; Menu: path; Choose: item
  std::string Text;  // Set, Pick: value; Text: characters
  std::vector<std::string> Names;  // TabOrder: the components in order
  TAlignEdge Edge = TAlignEdge::Left;
  TSizeSide Side = TSizeSide::Width;
  TSizeTo SizeTo = TSizeTo::Largest;
  TPoint From, To;   // At, DblClick, RightClick: From; Drag: both
  Word Key = 0;
  TShiftState Shift;
  TInputEvent Input;  // Key, Text, Input: what a dialog open takes
};

// Reads every line first (blank lines and lines starting with '#' are
// skipped); raises EDesignScriptError at the first that cannot be read.
std::vector<TDesignStep> ParseDesignScript(std::string_view script);
// Runs the steps; a step the designer refuses raises EDesignScriptError
// with its line number and the designer's message.
void RunDesignScript(const std::vector<TDesignStep>& steps, TDesignerWindow& window);
