// The entry points of the benchmarks' package. The benchmark program does
// not link the runtime package (loading it must map it afresh), so it finds
// these by name in the loaded package.
#pragma once

#include <cstddef>

#include "Classes.h"

extern "C" {
using TBenchClassFunc = TClass (*)();
using TBenchBuildFunc = TComponent* (*)();
using TBenchRegisterFunc = void (*)(TClass cls);
using TBenchByNameFunc = TClass (*)(const char* name, std::size_t length);
using TBenchByIndexFunc = TClass (*)(int index);
using TBenchCountFunc = int (*)();
using TBenchModuleClassFunc = TClass (*)(int number);
}

// Names of the entry points, each of the type beside it.
inline constexpr const char* BenchBoxClassEntry = "BenchBoxClass";                // TBenchClassFunc
inline constexpr const char* PlainBoxClassEntry = "PlainBoxClass";                // TBenchClassFunc
inline constexpr const char* BuildBenchBoxInCodeEntry = "BuildBenchBoxInCode";    // TBenchBuildFunc
// The composite measured beside other toolkits (Composite.h).
inline constexpr const char* CompositeBoxClassEntry = "CompositeBoxClass";        // TBenchClassFunc
inline constexpr const char* BuildCompositeBoxInCodeEntry = "BuildCompositeBoxInCode";  // TBenchBuildFunc
inline constexpr const char* RegisterContainerEntry = "BenchRegisterContainer";   // TBenchRegisterFunc
inline constexpr const char* UnRegisterContainerEntry = "BenchUnRegisterContainer";  // TBenchRegisterFunc
inline constexpr const char* ContainerByNameEntry = "BenchContainerByName";       // TBenchByNameFunc
inline constexpr const char* ContainerByIndexEntry = "BenchContainerByIndex";     // TBenchByIndexFunc
inline constexpr const char* ContainerCountEntry = "BenchContainerCount";         // TBenchCountFunc
// Container classes whose class records lie in the package's own image, so
// that unloading it purges them from the registry; parent TBox.
inline constexpr const char* ModuleClassEntry = "BenchModuleClass";               // TBenchModuleClassFunc
inline constexpr int ModuleClassCapacity = 4096;
