# The arrows between the layers, as the build keeps them. Each case compiles
# a one-line file as if it were a source of a layer's library: with the very
# command line that compiles that library's own files, from the compilation
# database. An include against the arrows must be refused for want of the
# header, and an include along them accepted, so a case cannot pass because
# the probe fails for some other reason. Then no file of a layer may reach
# past the include folders by a relative path.
#
#   cmake -DCOMMANDS=compile_commands.json -DSOURCE=<root> -DWORK=<dir> -P check_includes.cmake

# folder | header | what the build must do
set(CASES
  "polygon|frontend/frontend.h|refuse"
  "polygon|pc/machine.h|refuse"
  "polygon|demo/demo.h|refuse"
  "polygon|screen/mode13h.h|accept"
  "screen|pc/machine.h|refuse"
  "screen|polygon/polygon.h|refuse"
  "screen|screen/vga.h|accept"
  "palette|pc/screen_state.h|refuse"
  "palette|screen/vga.h|accept"
  "demo|frontend/frontend.h|refuse"
  "demo|pc/dac.h|refuse"
  "demo|pc/dos.h|accept"
  "showcase|app/run.h|refuse"
  "showcase|palette/effects.h|accept"
  "steps|app/run.h|refuse"
  "steps|frontend/frontend.h|refuse"
  "steps|pc/machine.h|refuse"
  "steps|polygon/polygon.h|accept"
  "pc|frontend/frontend.h|refuse"
  "pc|screen/mode13h.h|refuse"
  "pc|screen/vga.h|accept"
  "frontend|polygon/polygon.h|refuse"
  "frontend|pc/machine.h|accept"
)
set(LAYERS demo polygon screen palette showcase steps pc frontend app)

# The first command line that compiles a file of each layer's folder.
file(READ ${COMMANDS} json)
string(JSON entries LENGTH "${json}")
math(EXPR last "${entries} - 1")
foreach(i RANGE ${last})
  string(JSON file GET "${json}" ${i} file)
  foreach(layer IN LISTS LAYERS)
    if(NOT DEFINED command_${layer} AND file MATCHES "^${SOURCE}/${layer}/[^/]+\\.cpp$")
      string(JSON command_${layer} GET "${json}" ${i} command)
      string(JSON directory_${layer} GET "${json}" ${i} directory)
      set(file_${layer} ${file})
    endif()
  endforeach()
endforeach()

set(failures 0)
set(n 0)
foreach(case IN LISTS CASES)
  string(REPLACE "|" ";" fields "${case}")
  list(GET fields 0 layer)
  list(GET fields 1 header)
  list(GET fields 2 expect)
  math(EXPR n "${n} + 1")
  if(NOT DEFINED command_${layer})
    message(SEND_ERROR "no file of ${layer}/ in ${COMMANDS}")
    math(EXPR failures "${failures} + 1")
    continue()
  endif()
  set(probe ${WORK}/${layer}/probe_${n}.cpp)
  file(WRITE ${probe} "#include \"${header}\"\n")
  separate_arguments(args UNIX_COMMAND "${command_${layer}}")
  set(probe_args)
  set(after_o FALSE)
  foreach(arg IN LISTS args)
    if(after_o)
      set(arg ${probe}.o)
      set(after_o FALSE)
    elseif(arg STREQUAL "-o")
      set(after_o TRUE)
    elseif(arg STREQUAL "${file_${layer}}")
      set(arg ${probe})
    endif()
    list(APPEND probe_args ${arg})
  endforeach()
  execute_process(COMMAND ${probe_args} -fsyntax-only WORKING_DIRECTORY ${directory_${layer}}
                  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE out)
  string(FIND "${out}" "${header}" names_header)
  if(expect STREQUAL "refuse")
    if(status EQUAL 0)
      message(SEND_ERROR "${layer}/ may include ${header}: the build accepted it")
      math(EXPR failures "${failures} + 1")
    elseif(names_header EQUAL -1 OR NOT out MATCHES "No such file|file not found")
      message(SEND_ERROR "${layer}/ including ${header} failed, but not for want of the header:\n${out}")
      math(EXPR failures "${failures} + 1")
    else()
      message(STATUS "${layer}/ cannot include ${header}: refused")
    endif()
  elseif(NOT status EQUAL 0)
    message(SEND_ERROR "${layer}/ including ${header} should compile:\n${out}")
    math(EXPR failures "${failures} + 1")
  else()
    message(STATUS "${layer}/ may include ${header}: accepted")
  endif()
endforeach()

# A relative path would reach any header of the tree from any file in it.
foreach(layer IN LISTS LAYERS)
  file(GLOB sources ${SOURCE}/${layer}/*.h ${SOURCE}/${layer}/*.cpp)
  foreach(source IN LISTS sources)
    file(STRINGS ${source} lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"(\\.\\.|/)")
    if(lines)
      message(SEND_ERROR "${source} includes by a relative path: ${lines}")
      math(EXPR failures "${failures} + 1")
    endif()
  endforeach()
endforeach()

if(failures GREATER 0)
  message(FATAL_ERROR "${failures} of the arrows are not kept by the build")
endif()
