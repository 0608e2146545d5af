/*
 * Holds the registered wizards in the order they came and finds them by page and name. Add reads a
 * wizard's ID, name and page once and stores them, so Find compares those copies and does not ask
 * the wizard again. RemovePackageWizards and Clear both take the items out of the list first and
 * only then let ReleaseWizards notify and release them.
 */
#include "ObjectRepository.h"

#include <algorithm>

#include "Classes.h"

TObjectRepository::~TObjectRepository() { Clear(); }

void TObjectRepository::Add(const IPtr<IOTAWizard>& wizard, HMODULE package) {
  if (!wizard) throw EInvalidOperation("Cannot register an empty wizard");
  TRepositoryItem item{wizard, package, wizard->GetIDString(), wizard->GetName(), {}};
  if (IPtr<IOTARepositoryWizard> repositoryWizard = Supports<IOTARepositoryWizard>(wizard))
    item.Page = repositoryWizard->GetPage();
  // Wizards are told apart by their ID strings, as an IDE does.
  for (const TRepositoryItem& held : items_)
    if (held.IDString == item.IDString)
      throw EInvalidOperation(Format("A wizard with ID %s is already registered", {item.IDString}));
  // Reached only after the ID check, so a refused wizard leaves the list as it was.
  items_.push_back(std::move(item));
}

const TRepositoryItem& TObjectRepository::Items(int index) const {
  if (index < 0 || index >= Count()) throw EListError(Format("List index out of bounds (%d)", {index}));
  return items_[std::size_t(index)];
}

IPtr<IOTAWizard> TObjectRepository::Find(std::string_view page, std::string_view name) const {
  // Two wizards with different IDs may share page and name; the one registered first is found.
  for (const TRepositoryItem& item : items_)
    if (SameText(item.Page, page) && SameText(item.Name, name)) return item.Wizard;
  return {};
}

void TObjectRepository::Execute(std::string_view page, std::string_view name) {
  // This local reference keeps the wizard alive while it runs, even if its item leaves the list
  // meanwhile.
  IPtr<IOTAWizard> wizard = Find(page, name);
  if (!wizard) throw EInvalidOperation(Format("No wizard \"%s\" on page \"%s\"", {name, page}));
  if (!wizard->GetState().Contains(wsEnabled))
    throw EInvalidOperation(Format("The wizard \"%s\" is disabled", {name}));
  wizard->Execute();
}

namespace {
// Destroyed comes before the last release, as the IDE tells a wizard it is
// about to let it go.
void ReleaseWizards(std::vector<TRepositoryItem> leaving) {
  for (TRepositoryItem& item : leaving) item.Wizard->Destroyed();
}
}  // namespace

void TObjectRepository::RemovePackageWizards(HMODULE package) {
  // Stable, so the remaining wizards keep their order: with packages A, B, A, C, removing A leaves
  // B, C.
  auto firstLeaving = std::stable_partition(items_.begin(), items_.end(),
                                            [package](const TRepositoryItem& item) { return item.Package != package; });
  std::vector<TRepositoryItem> leaving(std::make_move_iterator(firstLeaving), std::make_move_iterator(items_.end()));
  items_.erase(firstLeaving, items_.end());
  ReleaseWizards(std::move(leaving));
}

// The exchange empties the list before the wizards are told, so a later Clear, such as the
// destructor's, finds nothing to do.
void TObjectRepository::Clear() { ReleaseWizards(std::exchange(items_, {})); }
