// The large containers the scale benchmarks measure: a box holding a panel
// of labels, edits and buttons, as its layout and as the unit the designer
// wrote for it.
#pragma once

#include <string>

// The layout of TBox1, a box of `n` components (the panel and n - 1 in it).
std::string BoxLayout(int n);

// The unit declaring TBox1 = class(TBox), a field per component.
std::string BoxUnit(int n);
