#pragma once
// The processor copies of a routine made with SPAN_STORES_CLONED, each by
// name, so that the tests can hold every copy against the model and the
// benchmark can time two copies side by side; the loader's choice is only
// ever one of them. The copies are found in the program's own symbol table
// by the names the compiler gives them (the routine's symbol and a suffix
// for the target); a build that made one copy (clang's, or one compiled for
// a single processor level) lists just that one.

#include <string>
#include <utility>
#include <vector>

namespace bench {

struct Copy {
  std::string level;  // "AVX-512", "AVX2", "x86-64", or "one copy" where there is only one
  const void* address;
};

// The copies of the routine of this qualified name ("FillPolygonFast",
// "bench::FillDirectSpans") that this processor can run, widest first; just
// `only` as "one copy" when the build made no copies of it.
std::vector<Copy> CopiesOf(const std::string& routine, const void* only);

// The level of the copy the loader picks for that routine.
std::string PickedLevel(const std::string& routine);

template <typename Function>
std::vector<std::pair<std::string, Function*>> TypedCopies(const std::string& routine, Function* only) {
  std::vector<std::pair<std::string, Function*>> typed;
  for (const Copy& c : CopiesOf(routine, reinterpret_cast<const void*>(only))) {
    typed.emplace_back(c.level, reinterpret_cast<Function*>(const_cast<void*>(c.address)));
  }
  return typed;
}

// The widest copy, and the AVX2 one when the widest is wider (else null).
template <typename Function>
std::pair<std::pair<std::string, Function*>, Function*> WidestAndAvx2(const std::string& routine, Function* only) {
  const auto copies = TypedCopies(routine, only);
  Function* avx2 = nullptr;
  for (const auto& [level, f] : copies) {
    if (level == "AVX2" && f != copies.front().second) avx2 = f;
  }
  return {copies.front(), avx2};
}

}  // namespace bench
