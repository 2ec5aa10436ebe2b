# Fails when a file under CHECKED_DIR (the game, the runner) reaches,
# directly or through the headers it includes, a module's private header or
# a third-party backend's header: they see only the engine's public face, so
# that a backend can change without them noticing.
#
#   cmake -DCHECKED_DIR=<dir> -DENGINE_DIR=<dir> -DINCLUDE_ROOTS=<dir|dir|...>
#         -P CheckGameIncludes.cmake
#
# INCLUDE_ROOTS are the checked target's include directories ("|" between them). Our
# own headers (in the tree that holds ENGINE_DIR) are followed; a module's
# private/ folder is off limits, by path or by a header's name.
cmake_minimum_required(VERSION 3.25)

foreach(var CHECKED_DIR ENGINE_DIR INCLUDE_ROOTS)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "CheckGameIncludes: ${var} is not set")
  endif()
endforeach()
string(REPLACE "|" ";" include_roots "${INCLUDE_ROOTS}")
file(REAL_PATH ${ENGINE_DIR} engine_root)
file(REAL_PATH ${CHECKED_DIR} checked_root)
cmake_path(GET engine_root PARENT_PATH source_root)

# SDL and its companion libraries, Chipmunk, SQLite, libcurl.
set(backend_header_regex "^(SDL2/)?SDL[_A-Za-z0-9]*\\.h$|^(chipmunk|curl)/|^chipmunk\\.h$|^sqlite3(ext)?\\.h$")

file(GLOB_RECURSE private_headers LIST_DIRECTORIES false "${engine_root}/*/private/*.h")
set(private_names "")
foreach(header ${private_headers})
  get_filename_component(name ${header} NAME)
  list(APPEND private_names ${name})
endforeach()

set(violations "")
set(visited "")

# The file `name` stands for when `from` includes it (a quoted name is
# looked for beside `from` first), or "".
function(resolve name from quoted out)
  set(candidates ${include_roots})
  if(quoted)
    get_filename_component(dir ${from} DIRECTORY)
    list(PREPEND candidates ${dir})
  endif()
  foreach(root ${candidates})
    if(EXISTS "${root}/${name}" AND NOT IS_DIRECTORY "${root}/${name}")
      file(REAL_PATH "${root}/${name}" found)
      set(${out} ${found} PARENT_SCOPE)
      return()
    endif()
  endforeach()
  set(${out} "" PARENT_SCOPE)
endfunction()

# Walks the includes of `file`; `chain` shows how the walk got there.
function(walk file chain)
  list(APPEND visited ${file})
  file(STRINGS ${file} lines REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"]")
  foreach(line IN LISTS lines)
    if(NOT line MATCHES "#[ \t]*include[ \t]*([<\"])([^>\"]+)[>\"]")
      continue()
    endif()
    set(name ${CMAKE_MATCH_2})
    set(quoted OFF)
    if(CMAKE_MATCH_1 STREQUAL "\"")
      set(quoted ON)
    endif()
    set(here "${chain} -> ${name}")
    resolve(${name} ${file} ${quoted} found)
    set(ours OFF)
    if(found)
      cmake_path(IS_PREFIX source_root ${found} ours)
    endif()
    get_filename_component(base ${name} NAME)
    if(ours)
      cmake_path(IS_PREFIX engine_root ${found} in_engine)
      if(in_engine AND found MATCHES "/private/")
        list(APPEND violations "private header: ${here}")
      elseif(NOT found IN_LIST visited)
        walk(${found} "${here}")
      endif()
    elseif(name MATCHES "${backend_header_regex}")
      list(APPEND violations "third-party backend header: ${here}")
    elseif(base IN_LIST private_names)
      list(APPEND violations "private header: ${here}")
    endif()
  endforeach()
  set(visited ${visited} PARENT_SCOPE)
  set(violations ${violations} PARENT_SCOPE)
endfunction()

file(GLOB_RECURSE checked_files LIST_DIRECTORIES false "${checked_root}/*.h" "${checked_root}/*.cpp")
list(SORT checked_files)
foreach(checked_file ${checked_files})
  if(NOT checked_file IN_LIST visited)
    file(RELATIVE_PATH shown ${checked_root} ${checked_file})
    walk(${checked_file} ${shown})
  endif()
endforeach()

if(violations)
  list(REMOVE_DUPLICATES violations)
  list(JOIN violations "\n  " listed)
  message(FATAL_ERROR "${CHECKED_DIR} reaches what only the engine may use:\n  ${listed}")
endif()
list(LENGTH checked_files count)
list(LENGTH visited walked)
message(STATUS "The ${count} files under ${CHECKED_DIR} reach ${walked} of our files, none private, and no backend header")
