# The arrows between the layers, as the build keeps them. Each case is a
# one-line file judged as a file of a layer by the check the build runs
# (cmake/arrows.cmake): an include against the arrows must be refused with
# the probe's file and line and the header it named, and one along them
# accepted and then compiled, with the very command line that compiles that
# layer's own files in this build, from the compilation database, so that an
# accepted case names a header that is really there. Then the build must
# have run the check, and every file it compiles must belong to a row of the
# table or stand above the layers, so that no new folder goes unchecked.
#
#   cmake -DCOMMANDS=compile_commands.json -DSOURCE=<root> -DWORK=<dir> -P check_includes.cmake

cmake_policy(VERSION 3.25)
include(${SOURCE}/cmake/arrows.cmake)

# row | header | what the check must do [| header: the probe is a header]
set(CASES
  "demo|polygon/polygon.h|accept"
  "demo|pc/dos.h|accept"
  "demo|frontend/frontend.h|refuse"
  "demo|pc/dac.h|refuse"
  "demo|screen/vga.h|refuse"
  "polygon|screen/mode13h.h|accept"
  "polygon|frontend/frontend.h|refuse"
  "polygon|pc/machine.h|refuse"
  "polygon|demo/demo.h|refuse"
  "polygon|screen/vga.h|refuse"
  "polygon|../pc/machine.h|refuse"
  "polygon|mode13h.h|refuse"
  "screen|screen/vga.h|accept"
  "screen|screen/vga.h|refuse|header"
  "screen|pc/machine.h|refuse"
  "screen|polygon/polygon.h|refuse"
  "palette|screen/vga.h|accept"
  "palette|pc/screen_state.h|refuse"
  "showcase|palette/effects.h|accept"
  "showcase|app/run.h|refuse"
  "steps|polygon/polygon.h|accept"
  "steps|app/run.h|refuse"
  "steps|frontend/frontend.h|refuse"
  "steps|pc/machine.h|refuse"
  "pc|screen/vga.h|accept"
  "pc|frontend/frontend.h|refuse"
  "pc|screen/mode13h.h|refuse"
  "frontend|pc/machine.h|accept"
  "frontend|polygon/polygon.h|refuse"
  "app|frontend/frontend.h|accept"
  "app|demo/demo.h|accept"
  "app|polygon/polygon.h|refuse"
  "app|testutil/stream.h|refuse"
  "web|frontend/frontend.h|accept"
  "web|app/run.h|refuse"
)

# The first command line that compiles a file of each row's folder, and every
# file of the tree that this build compiles.
# (Files the build generates in its own tree are no layer's.)
get_filename_component(build ${COMMANDS} DIRECTORY)
file(READ ${COMMANDS} json)
string(JSON entries LENGTH "${json}")
math(EXPR last "${entries} - 1")
set(compiled)
foreach(i RANGE ${last})
  string(JSON file GET "${json}" ${i} file)
  if(file MATCHES "^${build}/" OR NOT file MATCHES "^${SOURCE}/(.*)$")
    continue()
  endif()
  set(relative ${CMAKE_MATCH_1})
  list(APPEND compiled ${relative})
  vgapoly_arrows_row(${relative} row)
  if(row AND NOT DEFINED command_${row} AND relative MATCHES "\\.cpp$")
    string(JSON command_${row} GET "${json}" ${i} command)
    string(JSON directory_${row} GET "${json}" ${i} directory)
    set(file_${row} ${file})
  endif()
endforeach()

set(failures 0)
macro(fail text)
  message(SEND_ERROR "${text}")
  math(EXPR failures "${failures} + 1")
endmacro()

# The command line of ROW's files, on PROBE, checking its syntax only.
function(compile_as row probe out)
  separate_arguments(args UNIX_COMMAND "${command_${row}}")
  set(probe_args)
  set(after_o FALSE)
  foreach(arg IN LISTS args)
    if(after_o)
      set(arg ${probe}.o)
      set(after_o FALSE)
    elseif(arg STREQUAL "-o")
      set(after_o TRUE)
    elseif(arg STREQUAL "${file_${row}}")
      set(arg ${probe})
    endif()
    list(APPEND probe_args ${arg})
  endforeach()
  execute_process(COMMAND ${probe_args} -fsyntax-only WORKING_DIRECTORY ${directory_${row}}
                  RESULT_VARIABLE status OUTPUT_VARIABLE text ERROR_VARIABLE text)
  if(status EQUAL 0)
    set(${out} "" PARENT_SCOPE)
  else()
    set(${out} "${text}" PARENT_SCOPE)
  endif()
endfunction()

set(n 0)
foreach(case IN LISTS CASES)
  string(REPLACE "|" ";" fields "${case}")
  list(GET fields 0 row)
  list(GET fields 1 header)
  list(GET fields 2 expect)
  list(LENGTH fields count)
  set(extension cpp)
  set(what "${row}/")
  if(count GREATER 3)
    set(extension h)
    set(what "a header of ${row}/")
  endif()
  math(EXPR n "${n} + 1")
  set(probe ${WORK}/${row}/probe_${n}.${extension})
  file(WRITE ${probe} "// ${what} including ${header}\n#include \"${header}\"\n")
  vgapoly_arrows_check(${SOURCE} refused ${probe} AS ${row})
  if(expect STREQUAL "refuse")
    string(REGEX REPLACE "([][+.*()^$?|\\\\])" "\\\\\\1" quoted "${probe}:2: include of ${header} ")
    if(NOT refused)
      fail("${what} may include ${header}: the check accepted it")
    elseif(NOT refused MATCHES "^${quoted}(against the arrows \\(.+ may include .+\\)|by a path not from the tree's root)$")
      fail("${what} including ${header} was refused, but not with its file, line and header: ${refused}")
    else()
      message(STATUS "${what} cannot include ${header}: ${refused}")
    endif()
  elseif(refused)
    fail("${what} should be allowed ${header}: ${refused}")
  elseif(NOT DEFINED command_${row})
    message(STATUS "${what} may include ${header}: accepted (this build compiles no file of ${row}/)")
  else()
    compile_as(${row} ${probe} error)
    if(error)
      fail("${what} may include ${header}, but with its own command line it does not compile:\n${error}")
    else()
      message(STATUS "${what} may include ${header}: accepted, and compiles")
    endif()
  endif()
endforeach()

# Every row of the table has a case of each kind.
foreach(row IN LISTS VGAPOLY_ROWS)
  if(row IN_LIST VGAPOLY_DOORS)
    continue()
  endif()
  foreach(expect accept refuse)
    if(NOT CASES MATCHES "(^|;)${row}\\|[^;]*\\|${expect}")
      fail("no case where ${row}/ is told to ${expect} an include")
    endif()
  endforeach()
endforeach()

# The build ran the check, which passed, and nothing it compiles escapes it.
if(NOT EXISTS ${build}/arrows.checked)
  fail("${build} has not checked its includes against the arrows: no arrows.checked")
endif()
foreach(relative IN LISTS compiled)
  vgapoly_arrows_row(${relative} row)
  string(REGEX MATCH "^[^/]+" folder "${relative}")
  if(NOT row AND NOT folder IN_LIST VGAPOLY_ABOVE_THE_LAYERS)
    fail("${relative} is compiled, but its folder has no row in the arrows' table")
  endif()
endforeach()
vgapoly_arrows_sources(${SOURCE} sources)
vgapoly_arrows_check(${SOURCE} refused ${sources})
foreach(line IN LISTS refused)
  fail("${line}")
endforeach()

if(failures GREATER 0)
  message(FATAL_ERROR "${failures} of the arrows are not kept")
endif()
