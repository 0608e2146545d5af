// Windows: the few calls of the operating system that the packages use,
// answered for Linux modules.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "System.h"

// ---------------------------------------------------------------------------
// Memory query. The record keeps the Win32 field order; on this platform its
// size is that of its native fields, and callers pass sizeof.

struct MEMORY_BASIC_INFORMATION {
  void* BaseAddress;
  void* AllocationBase;  // for an address in a loaded module: that module's handle
  std::uint32_t AllocationProtect;
  std::size_t RegionSize;
  std::uint32_t State;
  std::uint32_t Protect;
  std::uint32_t Type;
};
// Fills `info` for the region holding `address`; returns the number of bytes
// written, 0 when the address lies in no loaded module or the buffer is short.
std::size_t VirtualQuery(const void* address, MEMORY_BASIC_INFORMATION* info, std::size_t length);

// ---------------------------------------------------------------------------
// Modules

// An exported symbol of the module itself (not of the libraries it needs);
// null when missing.
void* GetProcAddress(HMODULE module, const char* name);
// The file the module was mapped from; empty for an unknown handle.
std::string GetModuleFileName(HMODULE module);

// ---------------------------------------------------------------------------
// Resources. Each module's resources are embedded at build time
// (kalbrin_add_resources) and registered under the module's handle when the
// module is mapped.

enum class TResourceType : std::uint8_t { RCData, String, Icon, Bitmap };

struct TResourceEntry {
  TResourceType Type;
  const char* Name;           // upper case for named resources; empty for strings
  std::uint32_t Identifier;   // string-table identifier
  const unsigned char* Data;
  std::size_t Size;
};

using HRSRC = const TResourceEntry*;
using HICON = std::uintptr_t;  // 0: none

// Called by the generated resource unit of each module, from its static
// initialisation and destruction.
void RegisterModuleResources(HMODULE module, std::span<const TResourceEntry> entries);
void UnregisterModuleResources(HMODULE module);

// Named resource lookup (name compared ignoring case); null when missing.
HRSRC FindResource(HMODULE module, std::string_view name, TResourceType type);
std::span<const unsigned char> ResourceData(HRSRC res);
// String-table entry; empty when missing.
std::string LoadString(HMODULE module, std::uint32_t identifier);
// The icon resource of that name as a handle (the module keeps it); 0 when missing.
HICON LoadIcon(HMODULE module, std::string_view name);
HRSRC IconResource(HICON icon);  // the resource behind a handle from LoadIcon
