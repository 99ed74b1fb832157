# The arrows between the layers, as a table: what the files of each folder
# may include of the tree. Every target's include path is the tree's root,
# so a compiler message and an editor land on the file itself; the arrows
# are kept by checking every `#include` of the layers' folders against this
# table, at every build (cmake/layers.cmake) and in the test
# layers_keep_the_arrows.
#
# A row names a folder (its files, at any depth) or one of the doors: the
# headers a layer shows to the ones above it on its own, which a row must
# name to reach. `folder`, in a list, means every header of that folder but
# its doors. Each row's own folder is always allowed, its doors excepted.
# What a folder's headers include, everyone who includes them sees; so a row
# says what its headers may include, then what its sources may include too.
#
#   row          | its headers (and sources) may include | its sources, too
set(VGAPOLY_ARROWS
  "screen/vga.h  |                                        |"
  "pc/dos.h      |                                        |"
  "pc            | pc/dos.h                               | screen/vga.h"
  "screen        |                                        | screen/vga.h"
  "polygon       | screen                                 |"
  "palette       |                                        | screen/vga.h"
  "demo          |                                        | polygon screen pc/dos.h"
  "showcase      |                                        | palette screen screen/vga.h pc/dos.h"
  "steps         | polygon                                | palette screen screen/vga.h pc/dos.h"
  "frontend      | pc pc/dos.h                            |"
  "app           | frontend pc pc/dos.h                   | demo showcase steps"
  "web           | frontend pc pc/dos.h                   | demo showcase steps"
)
# Tests and benchmarks stand above every layer and may include any of it.
set(VGAPOLY_ABOVE_THE_LAYERS tests bench testutil)

# Run as a script (below), with the policies the tree's CMake files have.
if(CMAKE_SCRIPT_MODE_FILE)
  cmake_policy(VERSION 3.25)
endif()

# The doors: the rows that are headers.
set(VGAPOLY_DOORS)
set(VGAPOLY_ROWS)
foreach(row IN LISTS VGAPOLY_ARROWS)
  string(REGEX MATCH "^[^|]+" name "${row}")
  string(STRIP "${name}" name)
  list(APPEND VGAPOLY_ROWS ${name})
  if(name MATCHES "\\.h$")
    list(APPEND VGAPOLY_DOORS ${name})
  endif()
endforeach()

# vgapoly_arrows_row(FILE OUT): the row that FILE (a path from the tree's
# root) answers to, or nothing for a file of no layer.
function(vgapoly_arrows_row file out)
  if(file IN_LIST VGAPOLY_DOORS)
    set(${out} ${file} PARENT_SCOPE)
    return()
  endif()
  string(REGEX MATCH "^[^/]+" folder "${file}")
  if(folder IN_LIST VGAPOLY_ROWS)
    set(${out} ${folder} PARENT_SCOPE)
  else()
    set(${out} "" PARENT_SCOPE)
  endif()
endfunction()

# vgapoly_arrows_allowed(ROW HEADER OUT): what the row's headers may include,
# or with HEADER false, what its sources may.
function(vgapoly_arrows_allowed row header out)
  foreach(entry IN LISTS VGAPOLY_ARROWS)
    string(REPLACE "|" ";" fields "${entry}")
    list(GET fields 0 name)
    string(STRIP "${name}" name)
    if(name STREQUAL row)
      list(GET fields 1 public)
      list(GET fields 2 private)
      set(allowed)
      if(NOT row IN_LIST VGAPOLY_DOORS)
        set(allowed ${row})
      endif()
      separate_arguments(public)
      list(APPEND allowed ${public})
      if(NOT header)
        separate_arguments(private)
        list(APPEND allowed ${private})
      endif()
      list(REMOVE_DUPLICATES allowed)
      set(${out} ${allowed} PARENT_SCOPE)
      return()
    endif()
  endforeach()
  message(FATAL_ERROR "no row ${row} in the arrows' table")
endfunction()

# vgapoly_arrows_judge(ROW HEADER INCLUDED OUT): why ROW's file (a header
# when HEADER is true) may not include INCLUDED, or nothing when it may.
function(vgapoly_arrows_judge row header included out)
  set(${out} "" PARENT_SCOPE)
  if(included MATCHES "^(/|\\./|\\.\\./)" OR NOT included MATCHES "/")
    set(${out} "include of ${included} by a path not from the tree's root" PARENT_SCOPE)
    return()
  endif()
  vgapoly_arrows_allowed(${row} ${header} allowed)
  if(included IN_LIST allowed)
    return()
  endif()
  string(REGEX MATCH "^[^/]+" folder "${included}")
  if(folder IN_LIST allowed AND NOT included IN_LIST VGAPOLY_DOORS)
    return()
  endif()
  if(header)
    set(what "a header of ${row}")
  else()
    set(what "${row}")
  endif()
  list(JOIN allowed ", " listed)
  if(listed STREQUAL "")
    set(listed "nothing of the tree")
  endif()
  set(${out} "include of ${included} against the arrows (${what} may include ${listed})" PARENT_SCOPE)
endfunction()

# vgapoly_arrows_check(SOURCE OUT FILE... [AS ROW]): every include of the
# files (absolute paths) that the table refuses, one `file:line: why` each,
# in OUT. A file answers to the row of its path from SOURCE, or to ROW when
# AS is given (the test's one-line probes, which live in the build tree).
# Both quoted and angled includes count: the tree's root is on the include
# path, so `<pc/machine.h>` would find the machine as well as "pc/machine.h".
function(vgapoly_arrows_check source out)
  cmake_parse_arguments(PARSE_ARGV 2 arg "" "AS" "")
  set(refused)
  set(files)
  foreach(file IN LISTS arg_UNPARSED_ARGUMENTS)
    if(arg_AS)
      list(APPEND files ${file})
    else()
      file(RELATIVE_PATH relative ${source} ${file})
      vgapoly_arrows_row(${relative} row)
      if(row)
        list(APPEND files ${file})
      endif()
    endif()
  endforeach()
  if(NOT files)
    set(${out} "" PARENT_SCOPE)
    return()
  endif()
  # One grep for every file: `file:line:text` for each include line.
  execute_process(COMMAND grep -HnE "^[[:space:]]*#[[:space:]]*include[[:space:]]*[<\"]" ${files}
                  RESULT_VARIABLE status OUTPUT_VARIABLE found ERROR_VARIABLE error)
  if(status GREATER 1)
    message(FATAL_ERROR "grep could not read the sources: ${error}")
  endif()
  # What would split or group a CMake list, out of the way first.
  string(REGEX REPLACE "[][;\\\\]" "_" found "${found}")
  string(REPLACE "\n" ";" found "${found}")
  foreach(line IN LISTS found)
    if(NOT line MATCHES "^(.+):([0-9]+):[ \t]*#[ \t]*include[ \t]*[<\"]([^>\"]+)([>\"])")
      continue()
    endif()
    set(file ${CMAKE_MATCH_1})
    set(number ${CMAKE_MATCH_2})
    set(included ${CMAKE_MATCH_3})
    # An angled name that is no file of the tree is the system's.
    if(CMAKE_MATCH_4 STREQUAL ">" AND NOT EXISTS ${source}/${included})
      continue()
    endif()
    if(arg_AS)
      set(row ${arg_AS})
    else()
      file(RELATIVE_PATH relative ${source} ${file})
      vgapoly_arrows_row(${relative} row)
    endif()
    set(header FALSE)
    if(file MATCHES "\\.h$")
      set(header TRUE)
    endif()
    vgapoly_arrows_judge(${row} ${header} ${included} why)
    if(why)
      list(APPEND refused "${file}:${number}: ${why}")
    endif()
  endforeach()
  set(${out} "${refused}" PARENT_SCOPE)
endfunction()

# vgapoly_arrows_sources(SOURCE OUT [CONFIGURE_DEPENDS]): every header and
# source of the rows' folders; found again at every build with
# CONFIGURE_DEPENDS, so that a new file is checked too.
function(vgapoly_arrows_sources source out)
  set(patterns)
  foreach(row IN LISTS VGAPOLY_ROWS)
    if(NOT row IN_LIST VGAPOLY_DOORS)
      list(APPEND patterns ${source}/${row}/*.h ${source}/${row}/*.cpp)
    endif()
  endforeach()
  file(GLOB_RECURSE sources ${ARGN} ${patterns})
  set(${out} ${sources} PARENT_SCOPE)
endfunction()

# As a script, the check of the whole tree, which the build runs:
#   cmake -DSOURCE=<root> [-DSTAMP=<file>] -P arrows.cmake
if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
  vgapoly_arrows_sources(${SOURCE} sources)
  vgapoly_arrows_check(${SOURCE} refused ${sources})
  if(refused)
    list(LENGTH refused count)
    list(JOIN refused "\n" lines)
    message("${lines}")
    message(FATAL_ERROR "includes against the arrows between the layers: ${count} (the table is cmake/arrows.cmake)")
  endif()
  if(STAMP)
    file(TOUCH ${STAMP})
  endif()
endif()
