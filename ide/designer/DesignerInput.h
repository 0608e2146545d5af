// DesignerInput: where the views of the designer's window hand their input.
// The window runs it, shows what the designer refused as its message, and
// brings every view up to date with the module afterwards.
#pragma once

#include <functional>

class TDesignerInput {
 public:
  virtual ~TDesignerInput() = default;
  virtual void Take(const std::function<void()>& input) = 0;
};
