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
#include <utility>

#include "screen/span_stores.h"

namespace bench {
namespace {

// The processor levels a copy is made for (screen/span_stores.h), widest
// first: the namespace of each level's copies, and whether this processor
// runs them.
struct Level {
  const char* space;
  const char* name;
  bool (*runs)();
};

#ifdef __x86_64__
// As the resolvers ask the processor.
bool RunsAvx512() { return SPAN_STORES_RUNS_X86_64_V4; }
bool RunsAvx2() { return SPAN_STORES_RUNS_X86_64_V3; }
#endif

const Level LEVELS[] = {
#ifdef __x86_64__
    {"x86_64_v4", "AVX-512", RunsAvx512},
    {"x86_64_v3", "AVX2", RunsAvx2},
#endif
    {"x86_64", "x86-64", [] { return true; }},
};

// The copies of every routine that has them, by the routine's qualified
// name and the level's namespace, read once from the executable's own
// symbol table.
class Symbols {
 public:
  static const Symbols& Get() {
    static const Symbols symbols;
    return symbols;
  }
  // The run-time address of the routine's copy for this level, or 0.
  std::uintptr_t CopyOf(const std::string& routine, const char* space) const {
    const auto at = copies_.find({routine, space});
    return at == copies_.end() ? 0 : at->second;
  }

 private:
  Symbols() {
    // The executable's load address: where the symbol table's zero is.
    Dl_info info{};
    if (dladdr(reinterpret_cast<const void*>(&Symbols::Get), &info) == 0) return;
    const auto base = reinterpret_cast<std::uintptr_t>(info.dli_fbase);
    const int fd = open("/proc/self/exe", O_RDONLY | O_CLOEXEC);
    if (fd < 0) return;
    struct stat st {};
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
          const std::string full(name, strnlen(name, strings.sh_size - symbol[i].st_name));
          // A routine's own symbol, not a part the compiler split off it
          // (".cold", ".part.0").
          if (full.compare(0, 2, "_Z") != 0 || full.find('.') != std::string::npos) continue;
          // "bench::x86_64_v4::FillEdgeRuns(Vertex const*, int, unsigned char)"
          // as the copy of "bench::FillEdgeRuns" for x86_64_v4.
          int status = 0;
          char* plain = abi::__cxa_demangle(full.c_str(), nullptr, nullptr, &status);
          if (status != 0 || plain == nullptr) continue;
          std::string qualified(plain);
          std::free(plain);
          qualified.erase(std::min(qualified.find('('), qualified.size()));
          for (const Level& level : LEVELS) {
            const std::string space = std::string(level.space) + "::";
            const std::size_t at = qualified.rfind(space);
            if (at == std::string::npos || (at != 0 && (at < 2 || qualified.compare(at - 2, 2, "::") != 0))) continue;
            const std::string routine = qualified.substr(0, at) + qualified.substr(at + space.size());
            copies_[{routine, level.space}] = base + symbol[i].st_value;
          }
        }
      }
    }
    munmap(map, size);
  }

  std::map<std::pair<std::string, std::string>, std::uintptr_t> copies_;
};

}  // namespace

std::vector<Copy> CopiesOf(const std::string& routine, const void* only) {
  std::vector<Copy> copies;
  for (const Level& level : LEVELS) {
    const std::uintptr_t address = Symbols::Get().CopyOf(routine, level.space);
    if (address != 0 && level.runs()) copies.push_back({level.name, reinterpret_cast<const void*>(address)});
  }
  if (copies.empty()) copies.push_back({"one copy", only});
  return copies;
}

std::string PickedLevel(const std::string& routine, const void* picked) {
  for (const Copy& c : CopiesOf(routine, picked)) {
    if (c.address == picked) return c.level;
  }
  return "none of its copies";
}

}  // namespace bench
