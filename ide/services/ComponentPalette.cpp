/*
 * Keeps the palette as one flat list of page and class pairs, in the order they were added. Pages
 * have no storage of their own: their names and contents are worked out from the entries on
 * request. A class is listed once, matched by name, while removal goes by the package that holds
 * the class.
 */
#include "ComponentPalette.h"

#include <algorithm>

void TComponentPalette::Add(const std::string& page, std::span<const TClass> classes) {
  // The whole list is checked before the first class is taken, so one bad class leaves both the
  // palette and the streaming registration unchanged.
  for (TClass cls : classes)
    if (!cls || !cls->InheritsFrom(TComponent::StaticClass()))
      throw EComponentError(Format("Cannot put %s on the palette: it is no component", {cls ? cls->Name : "nil"}));
  for (TClass cls : classes) {
    RegisterClass(cls);
    if (!Find(cls->Name)) entries_.push_back({page, cls});
  }
}

std::vector<std::string> TComponentPalette::Pages() const {
  std::vector<std::string> pages;
  for (const TPaletteEntry& e : entries_)
    if (std::none_of(pages.begin(), pages.end(), [&](const std::string& p) { return SameText(p, e.Page); }))
      pages.push_back(e.Page);
  return pages;
}

std::vector<TComponentClass> TComponentPalette::ClassesOn(std::string_view page) const {
  std::vector<TComponentClass> classes;
  for (const TPaletteEntry& e : entries_)
    if (SameText(e.Page, page)) classes.push_back(e.ComponentClass);
  return classes;
}

TComponentClass TComponentPalette::Find(std::string_view className) const {
  for (const TPaletteEntry& e : entries_)
    if (e.ComponentClass->ClassNameIs(className)) return e.ComponentClass;
  return nullptr;
}

void TComponentPalette::RemovePackageComponents(HMODULE package) {
  std::erase_if(entries_, [package](const TPaletteEntry& e) { return FindClassHInstance(e.ComponentClass) == package; });
}
