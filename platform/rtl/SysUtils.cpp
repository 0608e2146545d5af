/*
 * Formats text from Pascal-style directives, offers small string and number routines that other
 * code leans on, and maps packages (shared objects) while tracking how often each was loaded. A
 * format string is parsed directive by directive, and each one picks an argument, converts it by
 * its type letter and pads the result; a mismatch ends in EConvertError. Loading checks the file,
 * maps it, finds its entry points, initialises it and records it in one list; unloading walks back
 * through the same steps. That list is shared state, touched only while ModuleStateLock is held,
 * but package code such as Initialize and Finalize is called with the lock released.
 */
#include "SysUtils.h"

#include <cctype>
#include <cerrno>
#include <cinttypes>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <dlfcn.h>
#include <fcntl.h>
#include <link.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <utility>

#include "RTLConsts.h"
#include "SysInit.h"
#include "Windows.h"

// Every exception class declared in the header has its matching line here; the two property errors
// are entered under "TypInfo" although they are declared in SysUtils.h.
DEFINE_PLAIN_CLASS(Exception, "SysUtils")
DEFINE_PLAIN_CLASS(EAbort, "SysUtils")
DEFINE_PLAIN_CLASS(EConvertError, "SysUtils")
DEFINE_PLAIN_CLASS(EOutOfResources, "SysUtils")
DEFINE_PLAIN_CLASS(EInvalidCast, "SysUtils")
DEFINE_PLAIN_CLASS(EIntfCastError, "SysUtils")
DEFINE_PLAIN_CLASS(EAbstractError, "SysUtils")
DEFINE_PLAIN_CLASS(EInvalidOperation, "SysUtils")
DEFINE_PLAIN_CLASS(EInvalidArgument, "SysUtils")
DEFINE_PLAIN_CLASS(EOSError, "SysUtils")
DEFINE_PLAIN_CLASS(EInOutError, "SysUtils")
DEFINE_PLAIN_CLASS(EPackageError, "SysUtils")
DEFINE_PLAIN_CLASS(EPropertyError, "TypInfo")
DEFINE_PLAIN_CLASS(EPropertyConvertError, "TypInfo")

namespace {

// The faulty format goes in as an argument, not as the format, so its own percent signs are not
// parsed again and cannot lead back here.
[[noreturn]] void BadFormat(std::string_view fmt) {
  throw EConvertError(Format("Format '%s' invalid or incompatible with argument", {std::string(fmt)}));
}

// One directive: %[index:][-][width][.prec]type
struct Directive {
  // -1 means "not given" for index, width and precision. It differs from 0: "%.0s" yields an empty
  // string, while "%s" yields the whole one.
  int index = -1;
  bool left = false;
  int width = -1;
  int prec = -1;
  char type = 0;
};

// For %d, %u and %x the precision is the least number of digits.
std::string ZeroPadded(std::string digits, int prec) {
  // Digits are added but never cut. The caller puts the sign in front afterwards, so "%.3d" of -7
  // gives "-007".
  if (prec > int(digits.size())) digits.insert(0, std::size_t(prec) - digits.size(), '0');
  return digits;
}

std::string Pad(std::string s, const Directive& d) {
  // Width is a minimum: longer text passes unchanged, and so does a missing width of -1.
  if (d.width > int(s.size())) {
    std::string fill(std::size_t(d.width) - s.size(), ' ');
    s = d.left ? s + fill : fill + s;
  }
  return s;
}

// %f and %n: fixed, `prec` decimals (2 by default), %n with thousands
// separated by ','; %e: scientific, `prec` significant digits (15 by default),
// the exponent with a sign and at least three digits; %g: the shortest of the
// two with `prec` significant digits (15 by default).
std::string FormatFloat(char type, int prec, long double x) {
  char buf[128];
  if (type == 'e') {
    // The C precision counts decimals after the point, hence one less than the significant digits:
    // 15 becomes 14. A requested 0 is raised to 1 first.
    std::snprintf(buf, sizeof buf, "%.*LE", std::max(prec < 0 ? 15 : prec, 1) - 1, x);
    std::string s = buf;
    std::size_t e = s.find('E');
    if (e == std::string::npos) return s;  // inf, nan
    // Skips the 'E' and its sign, so "1.5E+03" has the digits "03" and becomes "1.5E+003".
    std::string digits = s.substr(e + 2);
    if (digits.size() < 3) digits.insert(0, 3 - digits.size(), '0');
    return s.substr(0, e + 2) + digits;
  }
  std::snprintf(buf, sizeof buf, type == 'g' ? "%.*Lg" : "%.*Lf", prec < 0 ? (type == 'g' ? 15 : 2) : prec, x);
  std::string s = buf;
  if (type != 'n') return s;
  std::size_t begin = s[0] == '-' ? 1 : 0;
  // With no decimals there is no point to find, and the end of the string takes its place.
  std::size_t end = std::min(s.find('.'), s.size());
  // Working from the right keeps the positions still to come valid. For "-1234567.50", begin is 1
  // and end is 8: commas go in at 5 and then 2, giving "-1,234,567.50". The strict comparison
  // keeps a comma from landing before the first digit, as in "123,456.00".
  for (std::size_t i = end; i > begin + 3; i -= 3) s.insert(i - 3, 1, ',');
  return s;
}

std::string Convert(const Directive& d, const TVarRec& arg, std::string_view fmt) {
  char buf[128];
  switch (d.type) {
    case 'd':
    case 'u': {
      const auto* v = std::get_if<std::int64_t>(&arg.Value);
      if (!v) BadFormat(fmt);
      std::int64_t n = *v;
      // A negative value is reduced to its low 32 bits, so -1 prints as 4294967295.
      if (d.type == 'u' && n < 0) n = std::int64_t(std::uint32_t(n));
      // Negated as unsigned, so that the least Int64 has a magnitude too.
      std::uint64_t magnitude = n < 0 ? 0 - std::uint64_t(n) : std::uint64_t(n);
      return Pad((n < 0 ? "-" : "") + ZeroPadded(std::to_string(magnitude), d.prec), d);
    }
    case 'x': {
      const auto* v = std::get_if<std::int64_t>(&arg.Value);
      if (!v) BadFormat(fmt);
      // Negative values print as their 64-bit two's complement: -1 gives sixteen F digits.
      std::snprintf(buf, sizeof buf, "%" PRIX64, std::uint64_t(*v));
      return Pad(ZeroPadded(buf, d.prec), d);
    }
    case 's': {
      const auto* v = std::get_if<std::string>(&arg.Value);
      if (!v) BadFormat(fmt);
      std::string s = *v;
      // For strings the precision is the greatest length: "%.3s" of "kernel" gives "ker". The cut
      // comes before the padding, so the width still holds.
      if (d.prec >= 0 && std::size_t(d.prec) < s.size()) s.resize(std::size_t(d.prec));
      return Pad(s, d);
    }
    case 'f':
    case 'g':
    case 'e':
    case 'n': {
      // Integers are widened for the floating-point directives; the reverse does not hold, and a
      // floating-point argument to %d raises.
      long double x;
      if (const auto* f = std::get_if<long double>(&arg.Value)) x = *f;
      else if (const auto* i = std::get_if<std::int64_t>(&arg.Value)) x = (long double)*i;
      else BadFormat(fmt);
      return Pad(FormatFloat(d.type, d.prec, x), d);
    }
    case 'p': {
      const auto* v = std::get_if<const void*>(&arg.Value);
      if (!v) BadFormat(fmt);
      std::snprintf(buf, sizeof buf, "%016" PRIXPTR, std::uintptr_t(*v));
      return Pad(buf, d);
    }
    default:
      BadFormat(fmt);
  }
}

// Leaves `i` on the first character that is not a digit. With no digits it returns 0, so "%.f"
// means precision 0, not the default.
int ReadNumber(std::string_view fmt, std::size_t& i) {
  int n = 0;
  while (i < fmt.size() && std::isdigit(static_cast<unsigned char>(fmt[i]))) n = n * 10 + (fmt[i++] - '0');
  return n;
}

// Format and FormatV both read their arguments in place, without a copy.
std::string FormatArgs(std::string_view fmt, std::span<const TVarRec> args) {
  std::string out;
  // Index of the argument that the next directive without an explicit index will take.
  std::size_t next = 0;
  for (std::size_t i = 0; i < fmt.size(); ++i) {
    if (fmt[i] != '%') {
      out += fmt[i];
      continue;
    }
    if (++i >= fmt.size()) BadFormat(fmt);
    if (fmt[i] == '%') {
      out += '%';
      continue;
    }
    Directive d;
    if (std::isdigit(static_cast<unsigned char>(fmt[i]))) {
      // Leading digits are an index only if a colon follows. Otherwise the position is restored
      // and they are read again as the width: "%1:s" picks argument 1, "%10s" pads to ten.
      std::size_t save = i;
      int n = ReadNumber(fmt, i);
      if (i < fmt.size() && fmt[i] == ':') {
        d.index = n;
        ++i;
      } else {
        i = save;
      }
    }
    if (i < fmt.size() && fmt[i] == '-') {
      d.left = true;
      ++i;
    }
    if (i < fmt.size() && std::isdigit(static_cast<unsigned char>(fmt[i]))) d.width = ReadNumber(fmt, i);
    if (i < fmt.size() && fmt[i] == '.') {
      ++i;
      d.prec = ReadNumber(fmt, i);
    }
    // The format ended inside a directive, as in "%-5", so there is no type letter to read.
    if (i >= fmt.size()) BadFormat(fmt);
    d.type = char(std::tolower(static_cast<unsigned char>(fmt[i])));
    std::size_t argIndex = d.index >= 0 ? std::size_t(d.index) : next;
    if (argIndex >= args.size()) BadFormat(fmt);
    // An explicit index also moves the sequence: "%1:s %s" takes arguments 1 and 2. Arguments that
    // no directive reaches are ignored.
    next = argIndex + 1;
    out += Convert(d, args[argIndex], fmt);
  }
  return out;
}

}  // namespace

std::string FormatV(std::string_view fmt, const std::vector<TVarRec>& args) { return FormatArgs(fmt, args); }

std::string Format(std::string_view fmt, TVarRecs args) { return FormatArgs(fmt, {args.begin(), args.size()}); }

std::string StringReplace(std::string_view s, std::string_view oldPattern, std::string_view newPattern,
                          unsigned flags) {
  // An empty pattern would match at each position without advancing, and the loop would not end
  // with rfReplaceAll.
  if (oldPattern.empty()) return std::string(s);
  const bool ignoreCase = flags & rfIgnoreCase;
  auto matchesAt = [&](std::size_t pos) {
    if (!ignoreCase) return s.compare(pos, oldPattern.size(), oldPattern) == 0;
    return CompareText(s.substr(pos, oldPattern.size()), oldPattern) == 0;
  };
  std::string out;
  std::size_t i = 0;
  while (i < s.size()) {
    if (i + oldPattern.size() <= s.size() && matchesAt(i)) {
      out += newPattern;
      // Scanning resumes after the matched text, and the replacement itself is not searched:
      // replacing all "aa" in "aaa" with "b" gives "ba".
      i += oldPattern.size();
      if (!(flags & rfReplaceAll)) {
        out += s.substr(i);
        return out;
      }
    } else {
      out += s[i++];
    }
  }
  return out;
}

namespace {
// ASCII letters only, as the "C" locale folds them; inline, as names are
// compared a great deal while layouts are read.
inline int UpperChar(char c) {
  // Taken as unsigned so that bytes above 127 sort after ASCII whether or not char is signed.
  const auto u = static_cast<unsigned char>(c);
  return u >= 'a' && u <= 'z' ? u - ('a' - 'A') : u;
}
}  // namespace

// The sign of the result gives the order and its size has no fixed meaning. Letters compare in
// upper case, so '_' sorts after them; when one text is a prefix of the other, the shorter comes
// first.
int CompareText(std::string_view a, std::string_view b) {
  std::size_t n = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < n; ++i) {
    if (a[i] == b[i]) continue;
    int ca = UpperChar(a[i]), cb = UpperChar(b[i]);
    if (ca != cb) return ca - cb;
  }
  return int(a.size()) - int(b.size());
}

// Single-byte text in the "C" locale: letter case is folded as for ASCII.
int AnsiCompareText(std::string_view a, std::string_view b) { return CompareText(a, b); }

// Equal exactly when CompareText returns 0, but different lengths are rejected without reading any
// characters.
bool SameText(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (a[i] != b[i] && UpperChar(a[i]) != UpperChar(b[i])) return false;
  return true;
}

std::string UpperCase(std::string_view s) {
  std::string r(s);
  for (char& c : r)
    if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
  return r;
}

std::string LowerCase(std::string_view s) {
  std::string r(s);
  for (char& c : r)
    if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
  return r;
}

std::string Trim(std::string_view s) {
  // Strips control characters as well as spaces. Text made up only of these leaves b equal to e
  // and yields an empty string.
  std::size_t b = 0, e = s.size();
  while (b < e && static_cast<unsigned char>(s[b]) <= ' ') ++b;
  while (e > b && static_cast<unsigned char>(s[e - 1]) <= ' ') --e;
  return std::string(s.substr(b, e - b));
}

std::string IntToStr(std::int64_t v) { return std::to_string(v); }

// Accepts surrounding blanks, one optional sign and then an optional '$' for hexadecimal: "-$1F"
// gives -31. A sign or '$' with no digits after it raises, and the message quotes the text before
// trimming.
std::int64_t StrToInt(std::string_view s) {
  auto invalid = [s] { return EConvertError(Format("'%s' is not a valid integer value", {s})); };
  std::string t = Trim(s);
  std::size_t i = 0;
  bool neg = false;
  if (i < t.size() && (t[i] == '-' || t[i] == '+')) neg = t[i++] == '-';
  bool hex = i < t.size() && t[i] == '$';
  if (hex) ++i;
  if (i >= t.size()) throw invalid();
  std::int64_t v = 0;
  for (; i < t.size(); ++i) {
    int digit;
    char c = t[i];
    if (c >= '0' && c <= '9') digit = c - '0';
    else if (hex && std::isxdigit(static_cast<unsigned char>(c))) digit = std::toupper(c) - 'A' + 10;
    else throw invalid();
    const int base = hex ? 16 : 10;
    // Tested before multiplying, as signed overflow is undefined. In decimal, with v at
    // 922337203685477580, a digit 7 still fits INT64_MAX, while 8 lowers the limit to
    // 922337203685477579 and raises.
    if (v > (INT64_MAX - digit) / base) throw invalid();
    v = v * base + digit;
  }
  return neg ? -v : v;
}

// ASCII only, with no digit in front; a dotted name such as "A.B" is refused.
bool IsValidIdent(std::string_view s) {
  if (s.empty()) return false;
  auto alpha = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; };
  if (!alpha(s[0])) return false;
  for (char c : s)
    if (!alpha(c) && !(c >= '0' && c <= '9')) return false;
  return true;
}

std::string ExceptionText(std::exception_ptr e) {
  // Rethrowing is the way to learn the type behind the pointer. Exception is caught before its
  // base std::exception, or the class name would be lost. A null pointer gives an empty string.
  try {
    if (e) std::rethrow_exception(e);
  } catch (const Exception& x) {
    return std::string(x.ClassName()) + ": " + x.Message();
  } catch (const std::exception& x) {
    return x.what();
  } catch (...) {
    return "unknown exception";
  }
  return "";
}

// ---------------------------------------------------------------------------
// Package loader

namespace {

// One entry per module, however often it is loaded. LibraryHandle is the first load's loader
// reference, and Loads counts loads not yet ended; it is 0 while the last unload runs.
struct LoadedPackage {
  HMODULE Module;
  void* LibraryHandle;
  const TPackageInfo* Info;
  void (*Finalize)();
  int Loads;
};

std::vector<LoadedPackage>& PackageList() {
  static std::vector<LoadedPackage> packages;
  return packages;
}

// The pointer goes into the vector, so it holds only while the caller keeps the lock and the list
// is unchanged.
LoadedPackage* FindLoadedPackage(HMODULE module) {
  for (LoadedPackage& p : PackageList())
    if (p.Module == module) return &p;
  return nullptr;
}

[[noreturn]] void RaiseInvalidPackageFile(const std::string& path, const std::string& reason) {
  throw EPackageError(LoadResString(&SInvalidPackageFile), {path, reason});
}

// A file is mapped only when it is a whole shared object of this machine:
// its header, its program headers and every loadable segment lie within the
// file. The dynamic loader maps a cut-off file and faults on its first touch
// of a missing page.
void CheckSharedObject(const std::string& path) {
  struct TDescriptor {
    // Closes the file on each way out, including the exceptions thrown by the checks below.
    int Fd;
    ~TDescriptor() {
      if (Fd >= 0) ::close(Fd);
    }
  } const file{::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC)};
  // O_NONBLOCK keeps the open from waiting on a FIFO, which the regular-file test then turns away.
  if (file.Fd < 0) RaiseInvalidPackageFile(path, std::strerror(errno));
  struct stat info;
  if (::fstat(file.Fd, &info) != 0) RaiseInvalidPackageFile(path, std::strerror(errno));
  if (!S_ISREG(info.st_mode)) RaiseInvalidPackageFile(path, "It is not a regular file.");
  const auto size = std::uint64_t(info.st_size);
  auto readAt = [&](void* buffer, std::size_t length, std::uint64_t offset) {
    // Compares by subtraction because offset + length could wrap around for a large offset taken
    // from the header.
    return offset <= size && length <= size - offset &&
           ::pread(file.Fd, buffer, length, off_t(offset)) == ssize_t(length);
  };
  ElfW(Ehdr) header;
  if (!readAt(&header, sizeof header, 0) || std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0)
    RaiseInvalidPackageFile(path, "It is not a shared object.");
  // The entry size must match the structure, since the loop below steps through the table by that
  // size.
  if (header.e_ident[EI_CLASS] != (sizeof(void*) == 8 ? ELFCLASS64 : ELFCLASS32) || header.e_type != ET_DYN ||
      header.e_phentsize != sizeof(ElfW(Phdr)))
    RaiseInvalidPackageFile(path, "It is not a shared object of this machine.");
  for (std::uint64_t i = 0; i < header.e_phnum; ++i) {
    ElfW(Phdr) segment;
    if (!readAt(&segment, sizeof segment, header.e_phoff + i * sizeof segment))
      RaiseInvalidPackageFile(path, "It is truncated: its program headers end beyond the file.");
    // Only the bytes stored in the file count; a segment may be larger in memory, where the rest
    // is zero-filled.
    if (segment.p_type == PT_LOAD && (segment.p_offset > size || segment.p_filesz > size - segment.p_offset))
      RaiseInvalidPackageFile(path, "It is truncated: a loadable segment ends beyond the file.");
  }
}

// The dynamic loader's reference to a package being loaded; closed unless
// released to the package list.
class LibraryReference {
 public:
  // RTLD_NOW makes unresolved symbols fail here, where the reason can be reported, rather than at
  // a later call.
  explicit LibraryReference(const std::string& path) : handle_(dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL)) {}
  ~LibraryReference() {
    if (!handle_) return;
    // Must precede dlclose, as the module is found through the handle, which is invalid
    // afterwards.
    kalbrin_detail::ForgetClassIndexes(ModuleOfLibraryHandle(handle_));
    dlclose(handle_);
  }
  LibraryReference(const LibraryReference&) = delete;
  LibraryReference& operator=(const LibraryReference&) = delete;
  void* Handle() const { return handle_; }
  // Leaves null behind, so the destructor does nothing and the caller owns the reference.
  void* Release() { return std::exchange(handle_, nullptr); }

 private:
  void* handle_;
};

template <class T>
T EntryPoint(HMODULE module, const char* name, const std::string& path) {
  void* symbol = GetProcAddress(module, name);
  if (!symbol) RaiseInvalidPackageFile(path, Format("It has no %s entry point.", {name}));
  return reinterpret_cast<T>(symbol);
}

}  // namespace

HMODULE LoadPackage(const std::string& path) {
  CheckSharedObject(path);
  // A name without a directory is the file checked here, not one the dynamic
  // loader would search for.
  LibraryReference library(path.find('/') == std::string::npos ? "./" + path : path);
  if (!library.Handle()) {
    const char* reason = dlerror();
    RaiseInvalidPackageFile(path, reason ? reason : "");
  }
  const HMODULE module = ModuleOfLibraryHandle(library.Handle());
  // The three entry points are resolved before anything is called, so a library lacking one is
  // closed again without its Initialize having run.
  auto getInfo = EntryPoint<const TPackageInfo* (*)()>(module, "GetPackageInfoTable", path);
  auto initialize = EntryPoint<void (*)()>(module, "Initialize", path);
  auto finalize = EntryPoint<void (*)()>(module, "Finalize", path);
  // Decides the clean-up after a failure: if an earlier load still uses the module, the unload
  // routines must not run for it.
  bool loadedBefore;
  {
    std::lock_guard lock(kalbrin_detail::ModuleStateLock());
    loadedBefore = FindLoadedPackage(module) != nullptr;
  }
  try {
    initialize();  // a second load runs no unit body: the counters see to that
  } catch (...) {
    // The units that did initialise are finalised by now; whatever they left
    // behind in other modules goes with the unload routines.
    if (!loadedBefore) NotifyModuleUnload(module);
    // The text is taken while the package is still mapped, as the exception's class may live
    // inside it; leaving the function then closes the library.
    RaiseInvalidPackageFile(path, ExceptionText(std::current_exception()));
  }
  // Looked up again because the lock was free during initialisation. Declared after `library`, the
  // lock is released before that reference closes on a repeated load.
  std::lock_guard lock(kalbrin_detail::ModuleStateLock());
  if (LoadedPackage* loaded = FindLoadedPackage(module)) {
    ++loaded->Loads;  // the first load's reference keeps it mapped
    return module;
  }
  PackageList().push_back({module, library.Release(), getInfo(), finalize, 1});
  return module;
}

HMODULE LoadLinkedPackage(const std::string& fileName) {
  std::string path;
  // RTLD_NOLOAD finds the library only if it is already mapped, but still takes a reference, which
  // is closed once the path has been copied.
  if (void* handle = dlopen(fileName.c_str(), RTLD_NOW | RTLD_NOLOAD)) {
    link_map* map = nullptr;
    if (dlinfo(handle, RTLD_DI_LINKMAP, &map) == 0 && map) path = map->l_name;
    dlclose(handle);
  }
  if (path.empty()) throw EPackageError(Format("Package %s is not linked into the program", {fileName}));
  return LoadPackage(path);
}

void UnloadPackage(HMODULE module) {
  // A copy, since the list entry may move or vanish once the lock is released. Its Loads keeps the
  // count from before the decrement.
  LoadedPackage package;
  {
    std::lock_guard lock(kalbrin_detail::ModuleStateLock());
    LoadedPackage* loaded = FindLoadedPackage(module);
    if (!loaded) throw EPackageError(LoadResString(&SInvalidPackageHandle));
    package = *loaded;
    --loaded->Loads;
  }
  // After two loads, the first unload sees 2 and only finalises, balancing one Initialize; the
  // second sees 1 and goes on to unmap.
  if (package.Loads > 1) {
    package.Finalize();
    return;
  }
  // The package stays listed while its unload routines and finalisation run,
  // and leaves the list and the address space however they end.
  struct Unmap {
    const LoadedPackage& package;
    ~Unmap() {
      {
        // The inner block releases the lock before dlclose, which may run the library's own
        // termination code.
        std::lock_guard lock(kalbrin_detail::ModuleStateLock());
        std::erase_if(PackageList(), [&](const LoadedPackage& p) { return p.Module == package.Module; });
      }
      kalbrin_detail::ForgetClassIndexes(package.Module);
      dlclose(package.LibraryHandle);
    }
  } unmap{package};
  // Unload routines come first, while the package is still initialised and listed. Should either
  // call throw, `unmap` still removes the package.
  NotifyModuleUnload(module);
  package.Finalize();
}

// The table comes from the package itself, so the pointer must not be used after the last unload.
const TPackageInfo* GetPackageInfo(HMODULE module) {
  std::lock_guard lock(kalbrin_detail::ModuleStateLock());
  const LoadedPackage* loaded = FindLoadedPackage(module);
  return loaded ? loaded->Info : nullptr;
}

std::vector<HMODULE> LoadedPackages() {
  std::lock_guard lock(kalbrin_detail::ModuleStateLock());
  // A snapshot: later loads and unloads do not change it. Loading a package again keeps its
  // original place.
  std::vector<HMODULE> modules;
  for (const LoadedPackage& p : PackageList()) modules.push_back(p.Module);
  return modules;
}
