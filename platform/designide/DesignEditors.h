// DesignEditors: the designer module kind of forms and of every module that
// is announced with no kind of its own.
#pragma once

#include "DesignIntf.h"

class TCustomModule : public TBaseCustomModule {
  DECLARE_CLASS(TCustomModule, TBaseCustomModule)
 public:
  // A control needs a windowed root to be its parent; a non-visual component
  // fits any root.
  void ValidateComponent(TComponent* component) override;
};
