/*
 * Checks a new module's names in a fixed order and throws at the first that fails, so the message
 * gives one reason. The isClass callback is asked only about names that are already valid,
 * unreserved identifiers.
 */
#include "ModuleNames.h"

#include "ReservedNames.h"

DEFINE_PLAIN_CLASS(EModuleNameError, "ModuleNames")

void CheckModuleNames(const std::string& className, const std::string& formName, const std::string& unitIdent,
                      const std::function<bool(const std::string&)>& isClass) {
  if (!IsValidIdent(className))
    throw EModuleNameError(Format("'%s' is not a valid class name: it is no identifier", {className}));
  if (IsReservedName(className))
    throw EModuleNameError(Format("'%s' is not a valid class name: it is a reserved word", {className}));
  if (isClass(className))
    throw EModuleNameError(Format("'%s' is not a valid class name: a class of that name exists already", {className}));
  // Letter case is ignored: class "unit1" clashes with unit "Unit1".
  if (SameText(className, unitIdent))
    throw EModuleNameError(Format("'%s' is not a valid class name: it is the name of its unit", {className}));
  // A good class name can still give a bad form name: "TEnd" gives "End", a reserved word.
  if (!IsValidIdent(formName) || IsReservedName(formName))
    throw EModuleNameError(Format("'%s' is not a valid component name: it is the form name that the class name '%s' gives",
                                  {formName, className}));
}
