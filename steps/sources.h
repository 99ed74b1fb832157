#pragma once
// The program's own sources as the build found them, embedded byte for byte
// at every build (cmake/embed_sources.cmake), so that what the code view
// shows is always the code the program runs; and the definition of a routine
// found in them by its name.

#include <span>
#include <string_view>
#include <vector>

namespace steps {

struct SourceFile {
  std::string_view path;  // from the tree's root: "polygon/polygon.cpp"
  std::string_view text;
};

// Every embedded file: polygon/'s and screen/mode13h's.
std::span<const SourceFile> ProgramSources();

// A routine's definition, line by line, from the line that names it to its
// closing brace at the start of a line, and the file it is in.
struct Definition {
  std::string_view path;
  std::vector<std::string_view> lines;  // empty when no file defines it
};

// The definition of `name` in `files`: the first line that starts at the
// left margin, names `name` followed by "(" and goes on, before any ";",
// to a line that ends with "{". Declarations and calls are passed over.
Definition FindDefinition(std::span<const SourceFile> files, std::string_view name);

}  // namespace steps
