/*
 * Finds the separately compiled processor copies of a routine by reading the running executable's
 * ELF symbol table. The first lookup builds one map from a routine's plain name plus its suffix to
 * a run-time address, and later lookups share it unchanged. CopiesOf tries the levels from widest
 * to narrowest against that map and keeps those the processor can run. PickedLevel calls the
 * routine's resolver and matches the address it returns to a level. When the map holds nothing for
 * a routine, both answer "one copy".
 */
#include "bench/copies.h"

#include <cxxabi.h>
#include <dlfcn.h>
#include <elf.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>

namespace bench {
namespace {

// The suffixes GCC gives the copies of a target_clones routine, widest first,
// with whether this processor can run each.
struct Level {
  const char* suffix;
  const char* name;
  bool (*runs)();
};

#ifdef __x86_64__
// GCC asks for a level by name; clang 14 knows only the features.
bool RunsAvx512() {
#ifdef __clang__
  return __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") &&
         __builtin_cpu_supports("avx512cd") && __builtin_cpu_supports("avx512dq") &&
         __builtin_cpu_supports("avx512vl") && __builtin_cpu_supports("avx2");
#else
  return __builtin_cpu_supports("x86-64-v4") != 0;
#endif
}
bool RunsAvx2() {
#ifdef __clang__
  return __builtin_cpu_supports("avx2") && __builtin_cpu_supports("bmi") && __builtin_cpu_supports("bmi2") &&
         __builtin_cpu_supports("fma");
#else
  return __builtin_cpu_supports("x86-64-v3") != 0;
#endif
}
#endif

// CopiesOf keeps this order, so its first entry is the widest. The names are matched as text:
// WidestAndAvx2 in the header looks for "AVX2".
const Level LEVELS[] = {
#ifdef __x86_64__
    {".arch_x86_64_v4", "AVX-512", RunsAvx512},
    {".arch_x86_64_v3", "AVX2", RunsAvx2},
#endif
    {".default", "x86-64", [] { return true; }},
};

// The copies of every routine that has them, by the routine's qualified
// name, read once from the executable's own symbol table; and each routine's
// resolver, which answers the loader's question.
class Symbols {
 public:
  static const Symbols& Get() {
    // Built on the first call. If the constructor returns early the map stays empty, and every
    // lookup then gives 0.
    static const Symbols symbols;
    return symbols;
  }
  // The run-time address of the routine's copy with this suffix, or 0.
  std::uintptr_t CopyOf(const std::string& routine, const char* suffix) const {
    const auto at = copies_.find(routine + suffix);
    return at == copies_.end() ? 0 : at->second;
  }
  std::uintptr_t ResolverOf(const std::string& routine) const { return CopyOf(routine, ".resolver"); }

 private:
  Symbols() {
    // The executable's load address: where the symbol table's zero is.
    Dl_info info{};
    if (dladdr(reinterpret_cast<const void*>(&Symbols::Get), &info) == 0) return;
    const auto base = reinterpret_cast<std::uintptr_t>(info.dli_fbase);
    const int fd = open("/proc/self/exe", O_RDONLY | O_CLOEXEC);
    if (fd < 0) return;
    struct stat st {};
    // A file shorter than an ELF header is refused, since the header is read straight from the
    // mapping.
    if (fstat(fd, &st) != 0 || st.st_size < static_cast<off_t>(sizeof(Elf64_Ehdr))) {
      close(fd);
      return;
    }
    const auto size = static_cast<std::size_t>(st.st_size);
    void* map = mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
    close(fd);
    if (map == MAP_FAILED) return;
    const auto* file = static_cast<const std::uint8_t*>(map);
    const auto* header = reinterpret_cast<const Elf64_Ehdr*>(file);
    const bool elf64 = std::memcmp(header->e_ident, ELFMAG, SELFMAG) == 0 && header->e_ident[EI_CLASS] == ELFCLASS64;
    if (elf64 && header->e_shoff + std::size_t{header->e_shnum} * sizeof(Elf64_Shdr) <= size) {
      const auto* sections = reinterpret_cast<const Elf64_Shdr*>(file + header->e_shoff);
      for (int s = 0; s < header->e_shnum; ++s) {
        // A symbol table's sh_link is the index of the section holding its names, so it is checked
        // before it is used as one. A stripped executable has no such table and leaves the map
        // empty.
        if (sections[s].sh_type != SHT_SYMTAB || sections[s].sh_link >= header->e_shnum) continue;
        const Elf64_Shdr& table = sections[s];
        const Elf64_Shdr& strings = sections[table.sh_link];
        if (table.sh_offset + table.sh_size > size || strings.sh_offset + strings.sh_size > size) continue;
        const auto* symbol = reinterpret_cast<const Elf64_Sym*>(file + table.sh_offset);
        const char* text = reinterpret_cast<const char*>(file + strings.sh_offset);
        for (std::size_t i = 0; i < table.sh_size / sizeof(Elf64_Sym); ++i) {
          if (ELF64_ST_TYPE(symbol[i].st_info) != STT_FUNC || symbol[i].st_value == 0) continue;
          if (symbol[i].st_name >= strings.sh_size) continue;
          const char* name = text + symbol[i].st_name;
          // The length is capped at the end of the string table, in case a name has no terminator
          // there.
          const std::string full(name, strnlen(name, strings.sh_size - symbol[i].st_name));
          const std::size_t dot = full.find('.');
          // "_ZN5bench12FillEdgeRunsEPK6Vertexih.arch_x86_64_v3" splits at the dot: the front is
          // demangled, and the rest, dot included, stays as the suffix.
          if (dot == std::string::npos || full.compare(0, 2, "_Z") != 0) continue;
          // "bench::FillEdgeRuns(Vertex const*, int, unsigned char)" as "bench::FillEdgeRuns".
          int status = 0;
          char* plain = abi::__cxa_demangle(full.substr(0, dot).c_str(), nullptr, nullptr, &status);
          if (status != 0 || plain == nullptr) continue;
          std::string routine(plain);
          std::free(plain);
          // Without a parenthesis find gives npos, which min turns into the size, so erase removes
          // nothing instead of throwing.
          routine.erase(std::min(routine.find('('), routine.size()));
          // The key has no parameter list, so overloads with the same suffix share one entry and
          // the last one read stays.
          copies_[routine + full.substr(dot)] = base + symbol[i].st_value;
        }
      }
    }
    munmap(map, size);
  }

  std::map<std::string, std::uintptr_t> copies_;
};

}  // namespace

std::vector<Copy> CopiesOf(const std::string& routine, const void* only) {
  std::vector<Copy> copies;
  for (const Level& level : LEVELS) {
    const std::uintptr_t address = Symbols::Get().CopyOf(routine, level.suffix);
    // Running a copy above the processor's level would stop on an illegal instruction, so such
    // copies are left out.
    if (address != 0 && level.runs()) copies.push_back({level.name, reinterpret_cast<const void*>(address)});
  }
  // The list is never empty, which WidestAndAvx2 needs when it takes the front.
  if (copies.empty()) copies.push_back({"one copy", only});
  return copies;
}

std::string PickedLevel(const std::string& routine) {
  const std::uintptr_t resolver = Symbols::Get().ResolverOf(routine);
  if (resolver == 0) return "one copy";
  const void* picked = reinterpret_cast<const void* (*)()>(resolver)();
  for (const Level& level : LEVELS) {
    if (Symbols::Get().CopyOf(routine, level.suffix) == reinterpret_cast<std::uintptr_t>(picked)) return level.name;
  }
  return "unknown";
}

}  // namespace bench
