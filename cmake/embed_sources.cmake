# Writes OUTPUT, a C++ source that holds the tree's files FILES (paths from
# ROOT) byte for byte, each by its path, for steps/sources.h. The build runs
# it whenever one of them changes, so what the program shows of its own code
# is always what it was built from.
#
#   cmake -DROOT=<root> -DOUTPUT=<file> "-DFILES=polygon/polygon.cpp;..." -P embed_sources.cmake

cmake_policy(VERSION 3.25)
set(text "// Written by cmake/embed_sources.cmake at the build, from the files it names.\n\n")
string(APPEND text "#include \"steps/sources.h\"\n\nnamespace steps {\n\nnamespace {\n\n")
set(table "")
set(index 0)
string(REPEAT "\\\\x[0-9a-f][0-9a-f]" 32 line_of_bytes)
foreach(path IN LISTS FILES)
  file(READ ${ROOT}/${path} hex HEX)
  # Every byte as an escape, 32 to a line; an escape of two hex digits ends
  # at the next backslash, so no byte runs into the next.
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "\\\\x\\1" escaped "${hex}")
  string(REGEX REPLACE "(${line_of_bytes})" "\\1\"\n    \"" escaped "${escaped}")
  string(LENGTH "${hex}" digits)
  math(EXPR bytes "${digits} / 2")
  string(APPEND text "// ${path}\nconstexpr char FILE_${index}[] =\n    \"${escaped}\";\n\n")
  string(APPEND table "    {\"${path}\", {FILE_${index}, ${bytes}}},\n")
  math(EXPR index "${index} + 1")
endforeach()
string(APPEND text "const SourceFile FILES[] = {\n${table}};\n\n}  // namespace\n\n")
string(APPEND text "std::span<const SourceFile> ProgramSources() { return FILES; }\n\n}  // namespace steps\n")
# Only a change is written, so that nothing is compiled again for nothing.
if(EXISTS ${OUTPUT})
  file(READ ${OUTPUT} old)
  if(old STREQUAL text)
    return()
  endif()
endif()
file(WRITE ${OUTPUT} "${text}")
