// SysUtils: exceptions, formatting and string routines.
#pragma once

#include <exception>
#include <initializer_list>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "TypInfo.h"

// One argument of Format's argument list (Pascal's array of const).
struct TVarRec {
  std::variant<std::int64_t, std::string, long double, const void*> Value;
  TVarRec(int v) : Value(std::int64_t(v)) {}
  TVarRec(long v) : Value(std::int64_t(v)) {}
  TVarRec(long long v) : Value(std::int64_t(v)) {}
  TVarRec(unsigned v) : Value(std::int64_t(v)) {}
  TVarRec(unsigned long v) : Value(std::int64_t(v)) {}
  TVarRec(double v) : Value((long double)v) {}
  TVarRec(long double v) : Value(v) {}
  TVarRec(const char* v) : Value(std::string(v)) {}
  TVarRec(std::string v) : Value(std::move(v)) {}
  TVarRec(std::string_view v) : Value(std::string(v)) {}
  TVarRec(const void* v) : Value(v) {}
};
using TVarRecs = std::initializer_list<TVarRec>;

// Pascal Format: %s, %d, %u, %x, %f, %g, %p, %%, with index, width and
// precision ("%0:s", "%-10s", "%.2f"). A bad directive or argument raises
// EConvertError.
std::string Format(std::string_view fmt, TVarRecs args);
std::string FormatV(std::string_view fmt, const std::vector<TVarRec>& args);

class Exception : public TObject, public std::exception {
  DECLARE_CLASS(Exception, TObject)
 public:
  Exception() = default;
  explicit Exception(std::string msg) : message_(std::move(msg)) {}
  // CreateFmt: the message is Format(fmt, args).
  Exception(std::string_view fmt, TVarRecs args) : message_(Format(fmt, args)) {}

  const std::string& Message() const { return message_; }
  void SetMessage(std::string m) { message_ = std::move(m); }
  const char* what() const noexcept override { return message_.c_str(); }

 private:
  std::string message_;
};

// One line per exception class: a class record and the two constructors.
#define DECLARE_EXCEPTION(E, Parent) \
  class E : public Parent {          \
    DECLARE_CLASS(E, Parent)         \
   public:                           \
    using Parent::Parent;            \
    E() = default;                   \
  };

DECLARE_EXCEPTION(EAbort, Exception)
DECLARE_EXCEPTION(EConvertError, Exception)
DECLARE_EXCEPTION(EOutOfResources, Exception)
DECLARE_EXCEPTION(EInvalidCast, Exception)
DECLARE_EXCEPTION(EIntfCastError, Exception)
DECLARE_EXCEPTION(EAbstractError, Exception)
DECLARE_EXCEPTION(EInvalidOperation, Exception)
DECLARE_EXCEPTION(EInvalidArgument, Exception)
DECLARE_EXCEPTION(EOSError, Exception)
DECLARE_EXCEPTION(EInOutError, Exception)
DECLARE_EXCEPTION(EPackageError, Exception)
DECLARE_EXCEPTION(EPropertyError, Exception)
DECLARE_EXCEPTION(EPropertyConvertError, Exception)

// Strings (single-byte).
enum TReplaceFlag : unsigned { rfReplaceAll = 1, rfIgnoreCase = 2 };
std::string StringReplace(std::string_view s, std::string_view oldPattern, std::string_view newPattern,
                          unsigned flags);
int CompareText(std::string_view a, std::string_view b);      // ASCII letters, case ignored
int AnsiCompareText(std::string_view a, std::string_view b);  // case ignored; in the "C" locale, as CompareText
bool SameText(std::string_view a, std::string_view b);
std::string UpperCase(std::string_view s);
std::string LowerCase(std::string_view s);
std::string Trim(std::string_view s);
std::string IntToStr(std::int64_t v);
std::int64_t StrToInt(std::string_view s);  // raises EConvertError "'%s' is not a valid integer value"
bool IsValidIdent(std::string_view s);

// The message of the exception in flight, for reporting ("ClassName: message").
std::string ExceptionText(std::exception_ptr e);

// ---------------------------------------------------------------------------
// Packages

// Maps the package and runs its Initialize. A file that is not a whole shared
// object (checked before it is mapped), is not a package, or whose
// initialisation raises gives EPackageError naming the file, and leaves
// nothing loaded. A path without a directory names a file in the current
// one. Loading a package again counts another load.
HMODULE LoadPackage(const std::string& path);
// Loads, as LoadPackage does, a package that the program was linked
// against, named by its file name ("kalbrin70.so"): how a program that runs
// with runtime packages initialises them. EPackageError when no library of
// that name is mapped.
HMODULE LoadLinkedPackage(const std::string& fileName);
// Ends one load: on the last, calls the module-unload routines with the
// handle, then Finalize, then unmaps the package. EPackageError for a handle
// that LoadPackage did not give. (The dynamic loader keeps a library that
// defines GNU unique symbols, such as inline published tables, mapped; it is
// forgotten here all the same and a later load initialises it again.)
void UnloadPackage(HMODULE module);
// The information table of a loaded package; null for any other handle.
const TPackageInfo* GetPackageInfo(HMODULE module);
// The packages loaded with LoadPackage, in load order.
std::vector<HMODULE> LoadedPackages();
