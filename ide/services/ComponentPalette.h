// ComponentPalette: the component classes packages put on the IDE's pages.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "Classes.h"

struct TPaletteEntry {
  std::string Page;
  TComponentClass ComponentClass;
};

class TComponentPalette {
 public:
  // Appends the classes to the page, creating it after the existing ones;
  // a class already on the palette stays where it is. The classes are also
  // registered for streaming, so layouts that name them can be read.
  // Raises EComponentError for a class that is no component.
  void Add(const std::string& page, std::span<const TClass> classes);
  const std::vector<TPaletteEntry>& Entries() const { return entries_; }
  std::vector<std::string> Pages() const;             // in the order they first appeared
  std::vector<TComponentClass> ClassesOn(std::string_view page) const;  // page compared ignoring case
  TComponentClass Find(std::string_view className) const;  // ignores case; null when missing
  void RemovePackageComponents(HMODULE package);
  void Clear() { entries_.clear(); }

 private:
  std::vector<TPaletteEntry> entries_;
};
