/*
 * Provides Windows-style module, memory and resource calls on top of the ELF dynamic loader.
 * Address queries walk the loaded segments, while symbol and file name lookups hold a temporary
 * loader reference to the module. Resources come from tables that modules register in one
 * process-wide, mutex-guarded registry. The handles given out for resources and icons are pointers
 * to the registered entries, so the tables must stay in place while such handles are in use.
 */
#include "Windows.h"

#include <dlfcn.h>
#include <link.h>
#include <unistd.h>

#include <map>
#include <mutex>
#include <vector>

#include "SysInit.h"
#include "SysUtils.h"

namespace {

constexpr std::uint32_t MEM_COMMIT = 0x1000;
constexpr std::uint32_t MEM_IMAGE = 0x1000000;
constexpr std::uint32_t PAGE_READONLY = 0x02;
constexpr std::uint32_t PAGE_READWRITE = 0x04;
constexpr std::uint32_t PAGE_EXECUTE_READ = 0x20;
constexpr std::uint32_t PAGE_EXECUTE_READWRITE = 0x40;
constexpr std::uint32_t PAGE_EXECUTE_WRITECOPY = 0x80;

// Looks for the loadable segment of a module that holds Address.
struct SegmentSearch {
  // The caller sets Address; FindSegment fills in the rest, which means something only when Hit is
  // true.
  std::uintptr_t Address;
  bool Hit = false;
  std::uintptr_t End = 0;
  std::uint32_t Flags = 0;  // PF_R / PF_W / PF_X
};

// Callback for dl_iterate_phdr, called once per loaded module; a nonzero return ends the walk.
int FindSegment(dl_phdr_info* info, std::size_t, void* data) {
  auto* search = static_cast<SegmentSearch*>(data);
  for (int i = 0; i < info->dlpi_phnum; ++i) {
    const ElfW(Phdr)& ph = info->dlpi_phdr[i];
    if (ph.p_type != PT_LOAD) continue;
    // p_vaddr is relative to the module's load bias, so dlpi_addr is added to get the run-time
    // address.
    std::uintptr_t start = info->dlpi_addr + ph.p_vaddr;
    // The end is exclusive, so an address just past one segment can still match the next.
    if (search->Address >= start && search->Address < start + ph.p_memsz) {
      search->Hit = true;
      search->End = start + ph.p_memsz;
      search->Flags = ph.p_flags;
      return 1;
    }
  }
  return 0;
}

// The read flag is not consulted: a segment with neither write nor execute permission is reported
// as PAGE_READONLY.
std::uint32_t PageProtection(std::uint32_t flags) {
  const bool write = flags & PF_W, exec = flags & PF_X;
  if (exec) return write ? PAGE_EXECUTE_READWRITE : PAGE_EXECUTE_READ;
  return write ? PAGE_READWRITE : PAGE_READONLY;
}

// The resources of every mapped module that has any. A module may register
// more than one table; the latest is searched first.
class ResourceRegistry {
 public:
  void Add(HMODULE module, std::span<const TResourceEntry> entries) {
    std::lock_guard lock(lock_);
    // Only the span is stored, so the entries remain in the registering module's storage.
    tables_[module].push_back(entries);
  }

  void Remove(HMODULE module) {
    std::lock_guard lock(lock_);
    // Drops every table of the module at once, however many Add calls were made.
    tables_.erase(module);
  }

  template <class Match>
  HRSRC Find(HMODULE module, Match matches) const {
    std::lock_guard lock(lock_);
    auto it = tables_.find(module);
    if (it == tables_.end()) return nullptr;
    for (auto table = it->second.rbegin(); table != it->second.rend(); ++table)
      for (const TResourceEntry& entry : *table)
        if (matches(entry)) return &entry;
    // A returned entry stays usable after the lock is released, because it lies in the module's
    // own table and not in the map.
    return nullptr;
  }

 private:
  mutable std::mutex lock_;
  std::map<HMODULE, std::vector<std::span<const TResourceEntry>>> tables_;
};

ResourceRegistry& Resources() {
  static ResourceRegistry registry;
  return registry;
}

// A dynamic-loader reference to a mapped module, dropped at scope exit.
class ModuleReference {
 public:
  explicit ModuleReference(HMODULE module) {
    // The main program is tried first, because the file name dladdr reports for it may not be one
    // that dlopen can find again.
    void* program = dlopen(nullptr, RTLD_NOW);
    if (module && ModuleOfLibraryHandle(program) == module) {
      handle_ = program;
      return;
    }
    if (program) dlclose(program);
    Dl_info info;
    if (!module || dladdr(reinterpret_cast<const void*>(module), &info) == 0 || !info.dli_fname) return;
    // RTLD_NOLOAD yields a handle only if the library is already mapped, so a lookup never loads
    // anything. It still adds a reference, which the destructor's dlclose gives back.
    handle_ = dlopen(info.dli_fname, RTLD_NOW | RTLD_NOLOAD);
    // The name might lead to a different mapped module, so the handle is kept only if it maps back
    // to the one requested.
    if (handle_ && ModuleOfLibraryHandle(handle_) != module) {
      dlclose(handle_);
      handle_ = nullptr;
    }
  }
  ~ModuleReference() {
    if (handle_) dlclose(handle_);
  }
  // Copying is disabled because two owners would close the same reference twice.
  ModuleReference(const ModuleReference&) = delete;
  ModuleReference& operator=(const ModuleReference&) = delete;
  void* Handle() const { return handle_; }

 private:
  void* handle_ = nullptr;
};

}  // namespace

std::size_t VirtualQuery(const void* address, MEMORY_BASIC_INFORMATION* info, std::size_t length) {
  if (!info || length < sizeof(MEMORY_BASIC_INFORMATION)) return 0;
  const HMODULE module = FindHInstance(address);
  if (!module) return 0;
  SegmentSearch search{reinterpret_cast<std::uintptr_t>(address)};
  dl_iterate_phdr(FindSegment, &search);
  if (!search.Hit) return 0;
  const std::uintptr_t page = std::uintptr_t(sysconf(_SC_PAGESIZE));
  // The masks rely on the page size being a power of two. With 0x1000 pages, address 0x5234 and
  // segment end 0x7100 give base 0x5000, end 0x8000 and RegionSize 0x3000. The region thus starts
  // at the queried page, not at the segment's start.
  const std::uintptr_t base = search.Address & ~(page - 1);
  const std::uintptr_t end = (search.End + page - 1) & ~(page - 1);
  *info = {};
  info->BaseAddress = reinterpret_cast<void*>(base);
  info->AllocationBase = reinterpret_cast<void*>(module);
  info->AllocationProtect = PAGE_EXECUTE_WRITECOPY;
  info->RegionSize = end - base;
  info->State = MEM_COMMIT;
  info->Protect = PageProtection(search.Flags);
  info->Type = MEM_IMAGE;
  return sizeof(MEMORY_BASIC_INFORMATION);
}

void* GetProcAddress(HMODULE module, const char* name) {
  ModuleReference ref(module);
  if (!ref.Handle()) return nullptr;
  void* symbol = dlsym(ref.Handle(), name);
  // dlsym also searches the libraries the module needs; only its own count.
  return FindHInstance(symbol) == module ? symbol : nullptr;
}

std::string GetModuleFileName(HMODULE module) {
  link_map* map = nullptr;
  ModuleReference ref(module);
  if (!ref.Handle() || dlinfo(ref.Handle(), RTLD_DI_LINKMAP, &map) != 0 || !map) return "";
  // The name belongs to the loader's map, so it is copied into the result while ref still holds
  // the module.
  if (map->l_name && map->l_name[0]) return map->l_name;
  char path[4096];
  ssize_t n = readlink("/proc/self/exe", path, sizeof path);  // the executable has no name in its map
  // readlink writes no terminating zero, so the string is built from the returned length.
  return n > 0 ? std::string(path, std::size_t(n)) : "";
}

void RegisterModuleResources(HMODULE module, std::span<const TResourceEntry> entries) {
  Resources().Add(module, entries);
}

void UnregisterModuleResources(HMODULE module) { Resources().Remove(module); }

HRSRC FindResource(HMODULE module, std::string_view name, TResourceType type) {
  return Resources().Find(module, [&](const TResourceEntry& e) { return e.Type == type && SameText(e.Name, name); });
}

std::span<const unsigned char> ResourceData(HRSRC res) {
  if (!res) return {};
  return {res->Data, res->Size};
}

std::string LoadString(HMODULE module, std::uint32_t identifier) {
  HRSRC res = Resources().Find(
      module, [&](const TResourceEntry& e) { return e.Type == TResourceType::String && e.Identifier == identifier; });
  if (!res) return "";
  // The length comes from Size, so the data needs no terminator. A missing identifier and an empty
  // string both give "".
  return std::string(reinterpret_cast<const char*>(res->Data), res->Size);
}

HICON LoadIcon(HMODULE module, std::string_view name) {
  // The icon handle is the resource entry's pointer under another type, which IconResource casts
  // back; no icon object is created.
  return reinterpret_cast<HICON>(FindResource(module, name, TResourceType::Icon));
}

HRSRC IconResource(HICON icon) { return reinterpret_cast<HRSRC>(icon); }
