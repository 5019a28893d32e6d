# Fails on any include that reaches up or sideways through the layers: every file of src/<layer>/,
# include/yolxx/<layer>/ and platform/<folder>/ includes only its own folder and what the table
# below lets that folder use. Run with -DROOT=<source tree>.
#
# The table, bottom first. Each line: a folder, then what it may include besides itself.
# "below" stands for every library layer on the lines above it. A folder missing from the table
# fails the check, so a new layer gets its line here.
#
#   folder            may include
set(layer_table
  "support"
  "xml               support"
  "kernel            support platform/kernel"
  "storage           below platform/kernel platform/storage"
  "graphics          below"
  "render            below"
  "app               below"
  "interface         below"
  "controls          below"
  "engines/beos      below platform/kit"
  # The platform stand-in uses no library code at all.
  "platform/kernel"
  "platform/storage"
  "platform/kit      platform/kernel"
)

cmake_minimum_required(VERSION 3.20)

if(NOT ROOT)
  message(FATAL_ERROR "CheckLayers.cmake needs -DROOT=<source tree>")
endif()

# ---- reading the table
set(known "")
set(library_below "")
foreach(row ${layer_table})
  string(REGEX REPLACE "[ \t]+" ";" row "${row}")
  list(POP_FRONT row folder)
  set(uses "")
  foreach(word ${row})
    if(word STREQUAL "below")
      list(APPEND uses ${library_below})
    else()
      list(APPEND uses ${word})
    endif()
  endforeach()
  set(uses_${folder} ${folder} ${uses})
  list(APPEND known ${folder})
  if(NOT folder MATCHES "^platform/")
    list(APPEND library_below ${folder})
  endif()
endforeach()

# The table's folder that a path (relative to src/, include/yolxx/ or the tree) lies in: the
# longest one that is a prefix of it, or the path's first component when none is.
function(folder_of path out)
  set(best "")
  foreach(folder ${known})
    string(LENGTH "${folder}" n)
    string(LENGTH "${best}" b)
    if(path MATCHES "^${folder}/" AND n GREATER b)
      set(best ${folder})
    endif()
  endforeach()
  if(best STREQUAL "")
    string(REGEX REPLACE "/.*" "" best "${path}")
  endif()
  set(${out} ${best} PARENT_SCOPE)
endfunction()

# ---- checking every file
set(problems "")
file(GLOB_RECURSE files RELATIVE ${ROOT}
  ${ROOT}/src/*.h ${ROOT}/src/*.cpp
  ${ROOT}/include/*.h
  ${ROOT}/platform/*.h ${ROOT}/platform/*.cpp)
list(SORT files)
foreach(file ${files})
  if(file STREQUAL "include/yolxx/yolxx.h")
    continue()	# the umbrella header names every layer
  endif()
  string(REGEX REPLACE "^(src|include/yolxx)/" "" inner "${file}")
  folder_of("${inner}" own)
  if(NOT own IN_LIST known)
    list(APPEND problems "${file}: folder ${own} is not in the layer table")
    continue()
  endif()

  file(STRINGS ${ROOT}/${file} lines)
  set(number 0)
  foreach(line IN LISTS lines)
    math(EXPR number "${number} + 1")
    if(NOT line MATCHES "^[ \t]*#[ \t]*include[ \t]*([<\"])([^>\"]+)[>\"]")
      continue()
    endif()
    set(quote "${CMAKE_MATCH_1}")
    set(target "${CMAKE_MATCH_2}")
    # What the include names: <yolxx/<layer>/...>, "<layer>/..." (src/) or "platform/...";
    # other angle-bracket includes are the system's.
    if(target MATCHES "^yolxx/")
      if(target STREQUAL "yolxx/yolxx.h")
        list(APPEND problems "${file}:${number}: includes the umbrella header <yolxx/yolxx.h>")
        continue()
      endif()
      string(REGEX REPLACE "^yolxx/" "" target_inner "${target}")
    elseif(quote STREQUAL "\"" OR target MATCHES "^platform/")
      if(target MATCHES "^\\.\\.?/")
        list(APPEND problems "${file}:${number}: relative include \"${target}\"")
        continue()
      endif()
      set(target_inner "${target}")
    else()
      continue()
    endif()
    folder_of("${target_inner}" used)
    if(NOT used IN_LIST uses_${own})
      list(APPEND problems "${file}:${number}: ${own} includes ${used} (${target})")
    endif()
  endforeach()
endforeach()

if(problems)
  list(JOIN problems "\n  " text)
  message(FATAL_ERROR "Includes against the layers:\n  ${text}")
endif()
list(LENGTH files count)
message(STATUS "Layers hold in ${count} files")
