# Fails when a source file includes a header of a folder above its own layer.
#   src/app    the foundation: includes only the foundation
#   src/data   the data modules: include the foundation and each other
#   src/shell  the main window and the start-up: the top, included by no one but src/main.cpp
# The subsystem folders in between (goods, customers, rentals, …) may include the foundation,
# the data modules and each other, never the shell.
# Run as: cmake -DSOURCE_DIR=<project>/src -P includelayers.cmake
cmake_minimum_required(VERSION 3.16)
if(NOT SOURCE_DIR)
  message(FATAL_ERROR "SOURCE_DIR is not set")
endif()

file(GLOB_RECURSE files RELATIVE ${SOURCE_DIR} ${SOURCE_DIR}/*.h ${SOURCE_DIR}/*.cpp)
set(faults "")
foreach(file ${files})
  get_filename_component(folder ${file} DIRECTORY)
  if(folder STREQUAL "app")
    set(allowed "app")
  elseif(folder STREQUAL "data")
    set(allowed "app;data")
  elseif(folder STREQUAL "shell" OR folder STREQUAL "")
    set(allowed "*")
  else()
    set(allowed "-shell")
  endif()
  if(allowed STREQUAL "*")
    continue()
  endif()
  file(STRINGS ${SOURCE_DIR}/${file} includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"[^\"/]+/")
  foreach(line ${includes})
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"/]+)/.*" "\\1" target "${line}")
    if(allowed STREQUAL "-shell")
      if(target STREQUAL "shell")
        list(APPEND faults "${file}: ${line}")
      endif()
    elseif(NOT target IN_LIST allowed)
      list(APPEND faults "${file}: ${line}")
    endif()
  endforeach()
endforeach()

list(LENGTH files count)
if(faults)
  list(JOIN faults "\n  " text)
  message(FATAL_ERROR "Includes from a lower layer to a higher one:\n  ${text}")
endif()
message(STATUS "${count} files: every include goes to the same layer or a lower one")
