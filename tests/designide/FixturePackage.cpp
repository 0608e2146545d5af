/*
 * Defines the fixture classes and reports the handle of their module.
 */
#include "FixturePackage.h"

#include "SysInit.h"

DEFINE_PLAIN_CLASS(TFixtureComponent, "FixturePackage")
DEFINE_PLAIN_CLASS(TFixtureModule, "FixturePackage")

HMODULE FixturePackageHandle() { return HInstance(); }
