// Classes that live in a module of their own, as a package's classes do.
#pragma once

#include "DesignEditors.h"

class TFixtureComponent : public TComponent {
  DECLARE_CLASS(TFixtureComponent, TComponent)
};

class TFixtureModule : public TCustomModule {
  DECLARE_CLASS(TFixtureModule, TCustomModule)
};

// The handle of the module these classes lie in.
HMODULE FixturePackageHandle();
