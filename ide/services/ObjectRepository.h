// ObjectRepository: the wizards the IDE offers, as packages registered them.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "ToolsAPI.h"

struct TRepositoryItem {
  IPtr<IOTAWizard> Wizard;
  HMODULE Package;  // the package whose registration handed it over; 0 for none
  std::string IDString;
  std::string Name;
  std::string Page;  // empty for a wizard that is no repository wizard
};

class TObjectRepository {
 public:
  TObjectRepository() = default;
  TObjectRepository(const TObjectRepository&) = delete;
  TObjectRepository& operator=(const TObjectRepository&) = delete;
  ~TObjectRepository();

  // Keeps a reference to the wizard. Raises EInvalidOperation for an empty
  // wizard or one whose ID string is already taken.
  void Add(const IPtr<IOTAWizard>& wizard, HMODULE package);
  int Count() const { return int(items_.size()); }
  const TRepositoryItem& Items(int index) const;  // raises EListError outside 0..count-1
  // Page and name are compared ignoring case; empty when there is none.
  IPtr<IOTAWizard> Find(std::string_view page, std::string_view name) const;
  // Runs the wizard; raises EInvalidOperation when it is missing or disabled.
  void Execute(std::string_view page, std::string_view name);
  // Tells each wizard of the package it is being destroyed, then releases it.
  void RemovePackageWizards(HMODULE package);
  void Clear();

 private:
  std::vector<TRepositoryItem> items_;
};
