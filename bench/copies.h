#pragma once
// The processor copies of a routine made for each processor level
// (screen/span_stores.h), each by name, so that the tests can hold every
// copy against the model and the benchmark can time the copies side by
// side; the loader's choice is only ever one of them. The copies are found
// in the program's own symbol table by their names (the routine's, in the
// namespace of the level: "x86_64_v4::FillPolygonFast"); a build that made
// one copy (clang's, or one for another processor) lists just that one.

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

// The level of the copy the loader picked for that routine, whose address
// as the program calls it is `picked`.
std::string PickedLevel(const std::string& routine, const void* picked);

template <typename Function>
std::vector<std::pair<std::string, Function*>> TypedCopies(const std::string& routine, Function* only) {
  std::vector<std::pair<std::string, Function*>> typed;
  for (const Copy& c : CopiesOf(routine, reinterpret_cast<const void*>(only))) {
    typed.emplace_back(c.level, reinterpret_cast<Function*>(const_cast<void*>(c.address)));
  }
  return typed;
}

}  // namespace bench
