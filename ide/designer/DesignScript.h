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
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "DesignerWindow.h"

// A line that cannot be read: "line <n>: <why>". The same for a line the
// designer refuses while the script runs.
DECLARE_EXCEPTION(EDesignScriptError, Exception)

enum class TDesignVerb : std::uint8_t { Palette, At, Drag, Select, Set, Key, Text, Save, Undo, Redo };

struct TDesignStep {
  TDesignVerb Kind = TDesignVerb::Palette;
  int Line = 0;
  std::string Name;  // Palette: class; Select: component; Set: property
  std::string Text;  // Set: value; Text: characters
  TPoint From, To;   // At: From; Drag: both
  Word Key = 0;
  TShiftState Shift;
};

// Reads every line first (blank lines and lines starting with '#' are
// skipped); raises EDesignScriptError at the first that cannot be read.
std::vector<TDesignStep> ParseDesignScript(std::string_view script);
// Runs the steps; a step the designer refuses raises EDesignScriptError
// with its line number and the designer's message.
void RunDesignScript(const std::vector<TDesignStep>& steps, TDesignerWindow& window);
