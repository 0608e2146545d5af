// DMForm: the designer module kind of data modules.
#pragma once

#include "DesignEditors.h"

class TDataModuleCustomModule : public TCustomModule {
  DECLARE_CLASS(TDataModuleCustomModule, TCustomModule)
 public:
  // A data module holds non-visual components only.
  void ValidateComponent(TComponent* component) override;
};
