/*
 * Writes the benchmark container as two strings that must agree. The unit's fields are cut out of
 * the finished layout text, so a change to the components reaches both.
 */
#include "ScaleLayouts.h"

namespace {

// The components of a container of `n` as the designer names them: one
// panel holding labels, edits and buttons in turn, in columns of 40.
std::string ComponentsText(int n) {
  std::string text = "  object Panel1: TPanel\n    Left = 0\n    Top = 0\n    Width = 4000\n    Height = 1000\n";
  static constexpr const char* Kinds[] = {"Label", "Edit", "Button"};
  static constexpr const char* Classes[] = {"TLabel", "TEdit", "TButton"};
  for (int i = 0; i < n - 1; ++i) {
    const int kind = i % 3;
    // Each kind is numbered from 1 on its own: i = 4 gives kind 1 and number 4 / 3 + 1 = 2, so
    // Edit2.
    const std::string name = Kinds[kind] + std::to_string(i / 3 + 1);
    text += "    object " + name + ": " + Classes[kind] + "\n";
    // The integer division comes first and picks the column: i = 41 lands at Left 108, Top 32.
    text += "      Left = " + std::to_string(8 + i / 40 * 100) + "\n      Top = " + std::to_string(8 + i % 40 * 24) + "\n";
    text += kind == 1 ? "      Width = 90\n      Text = '" + name + "'\n" : "      Caption = '" + name + "'\n";
    text += "    end\n";
  }
  return text + "  end\n";
}

}  // namespace

std::string BoxLayout(int n) {
  return "object Box1: TBox1\n  Width = 640\n  Height = 480\n" + ComponentsText(n) + "end\n";
}

std::string BoxUnit(int n) {
  std::string fields;
  const std::string layout = BoxLayout(n);
  for (std::size_t at = layout.find("object "); at != std::string::npos; at = layout.find("object ", at + 1)) {
    const std::size_t end = layout.find('\n', at);
    // Skips the 7 characters of "object ", leaving "Label1: TLabel", which is already a Pascal
    // field declaration.
    const std::string entry = layout.substr(at + 7, end - at - 7);
    if (!entry.starts_with("Box1:")) fields += "    " + entry + ";\n";
  }
  return "unit Unit1;\n\ninterface\n\nuses\n  Classes, Controls, StdCtrls, ExtCtrls, Boxes;\n\ntype\n"
         "  TBox1 = class(TBox)\n" +
         fields + "  end;\n\nimplementation\n\nend.\n";
}
