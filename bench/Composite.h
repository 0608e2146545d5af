// The composite measured side by side with other toolkits: 100 labels, edits
// and buttons in a 640 by 480 root, each with a name, a place and a text, in
// a grid of ten by ten. Every program builds it from this one description,
// in code and in its own layout form.
#pragma once

#include <array>
#include <string>

namespace composite {

enum class Kind { Label, Edit, Button };

struct Widget {
  Kind kind;
  int number;  // 1-based within its kind
  int left, top, width, height;
};

constexpr int RootWidth = 640, RootHeight = 480;
constexpr int Count = 100;
constexpr const char* RootName = "CompositeBox";

constexpr std::array<Widget, Count> Widgets() {
  std::array<Widget, Count> widgets{};
  int numbers[3] = {0, 0, 0};
  for (int i = 0; i < Count; ++i) {
    const auto kind = Kind(i % 3);
    const int heights[3] = {13, 21, 25};
    widgets[i] = {kind, ++numbers[i % 3], 2 + (i % 10) * 64, 4 + (i / 10) * 48, 60, heights[i % 3]};
  }
  return widgets;
}

inline std::string NameOf(const Widget& w) {
  static constexpr const char* prefixes[] = {"Label", "Edit", "Button"};
  return prefixes[int(w.kind)] + std::to_string(w.number);
}

inline std::string TextOf(const Widget& w) {
  static constexpr const char* prefixes[] = {"Field ", "Value ", "Apply "};
  return prefixes[int(w.kind)] + std::to_string(w.number);
}

}  // namespace composite
