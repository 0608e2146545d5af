// ModuleNames: the names a new module is given, checked before anything is
// written: a class name its unit could not compile with, and a form name
// its layout could not take.
#pragma once

#include <functional>
#include <string>

#include "SysUtils.h"

// A name refused; its message says which name and why.
DECLARE_EXCEPTION(EModuleNameError, Exception)

// Raises EModuleNameError for a class name that is no identifier, is a
// reserved word, names a class that exists already (`isClass`), or is the
// unit's own name; and for a form name (the class name less its first
// letter) that is no valid component name.
void CheckModuleNames(const std::string& className, const std::string& formName, const std::string& unitIdent,
                      const std::function<bool(const std::string&)>& isClass);
