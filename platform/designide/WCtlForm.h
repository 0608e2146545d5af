// WCtlForm: the designer module kind of windowed controls designed as a
// module of their own (frames and containers).
#pragma once

#include "DesignEditors.h"

class TWinControlCustomModule : public TCustomModule {
  DECLARE_CLASS(TWinControlCustomModule, TCustomModule)
 public:
  // Such a root is no top-level window: the designer shows it at its own
  // size on a design surface.
  TCustomModuleAttributes GetAttributes() override;
};
