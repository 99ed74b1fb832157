#include "steps/sources.h"

#include <cctype>

namespace steps {

namespace {

std::vector<std::string_view> Lines(std::string_view text) {
  std::vector<std::string_view> lines;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    lines.push_back(text.substr(0, end));
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
  return lines;
}

bool IdentifierChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

// Whether `line` starts at the left margin and names `name` as a call or a
// definition does: `name(` with no letter of another name before it.
bool Names(std::string_view line, std::string_view name) {
  if (line.empty() || std::isspace(static_cast<unsigned char>(line[0])) || line.starts_with("//") ||
      line.starts_with("#")) {
    return false;
  }
  for (std::size_t at = line.find(name); at != std::string_view::npos; at = line.find(name, at + 1)) {
    const bool starts = at == 0 || !IdentifierChar(line[at - 1]);
    if (starts && line.substr(at + name.size()).starts_with("(")) return true;
  }
  return false;
}

std::string_view Trimmed(std::string_view line) {
  while (!line.empty() && std::isspace(static_cast<unsigned char>(line.back()))) line.remove_suffix(1);
  return line;
}

}  // namespace

Definition FindDefinition(std::span<const SourceFile> files, std::string_view name) {
  for (const SourceFile& file : files) {
    const std::vector<std::string_view> lines = Lines(file.text);
    for (std::size_t start = 0; start < lines.size(); ++start) {
      if (!Names(lines[start], name)) continue;
      // Its head may run over more lines; a ";" before the "{" makes it a declaration.
      std::size_t open = start;
      while (open < lines.size() && !Trimmed(lines[open]).ends_with("{") && !Trimmed(lines[open]).ends_with(";")) {
        ++open;
      }
      if (open == lines.size() || !Trimmed(lines[open]).ends_with("{")) continue;
      for (std::size_t end = open; end < lines.size(); ++end) {
        if (Trimmed(lines[end]) != "}") continue;
        Definition definition{file.path, {}};
        for (std::size_t i = start; i <= end; ++i) definition.lines.push_back(Trimmed(lines[i]));
        return definition;
      }
    }
  }
  return {};
}

}  // namespace steps
