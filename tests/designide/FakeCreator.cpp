/*
 * Lists the interfaces the two fakes can be asked for, with the ancestor IOTACreator entered
 * separately beside IOTAModuleCreator.
 */
#include "FakeCreator.h"

struct TSourceFile::Published {
  static constexpr TInterfaceEntry Interfaces[] = {InterfaceEntry<TSourceFile, IOTAFile>()};
};
DEFINE_CLASS(TSourceFile, "FakeCreator")

struct TFakeCreator::Published {
  static constexpr TInterfaceEntry Interfaces[] = {
      InterfaceEntry<TFakeCreator, IOTAModuleCreator>(),
      InterfaceEntry<TFakeCreator, IOTACreator>(),
  };
};
DEFINE_CLASS(TFakeCreator, "FakeCreator")
