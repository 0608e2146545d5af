// CppUnitSource: a designed module's C++ unit — a header that declares the
// class and a source that defines its handlers. The build gives the class
// its fields and handler declarations from the layout, so the designer
// keeps only the handlers' bodies in the source: an empty one for each new
// handler, and an empty one taken out when its handler is named no more.
#pragma once

#include <string>

#include "UnitSource.h"

class TCppUnitSource {
 public:
  // Raises EUnitSourceError for a header without "class TName : public
  // TAncestor".
  TCppUnitSource(std::string header, std::string source);

  // The class, and the handlers the source defines (no fields: they are
  // the layout's).
  const TUnitDeclaration& Declaration() const { return declaration_; }
  const std::string& Source() const { return source_; }
  // The source as `design` wants it.
  std::string UpdatedSource(const TUnitDesign& design) const;

 private:
  std::string source_;
  TUnitDeclaration declaration_;
};
