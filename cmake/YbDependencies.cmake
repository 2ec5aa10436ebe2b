# Every dependency is a Debian package; the README's commands install them.
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
find_package(SDL2 REQUIRED)
find_package(SQLite3 REQUIRED)
find_package(CURL REQUIRED)
find_package(pugixml REQUIRED)
find_package(Freetype REQUIRED)
find_package(Fontconfig REQUIRED)
# Pictures decode with these straight into the renderer's pixel format.
find_package(PNG REQUIRED)
find_package(JPEG REQUIRED)
pkg_check_modules(SDL2_IMAGE REQUIRED IMPORTED_TARGET SDL2_image)
pkg_check_modules(SDL2_MIXER REQUIRED IMPORTED_TARGET SDL2_mixer)
pkg_check_modules(SDL2_TTF REQUIRED IMPORTED_TARGET SDL2_ttf)

find_path(CHIPMUNK_INCLUDE_DIR chipmunk/chipmunk.h REQUIRED)
find_library(CHIPMUNK_LIBRARY chipmunk REQUIRED)
add_library(yb::chipmunk UNKNOWN IMPORTED)
set_target_properties(yb::chipmunk PROPERTIES
  IMPORTED_LOCATION ${CHIPMUNK_LIBRARY}
  INTERFACE_INCLUDE_DIRECTORIES ${CHIPMUNK_INCLUDE_DIR})

find_path(RAPIDJSON_INCLUDE_DIR rapidjson/document.h REQUIRED)
add_library(yb::rapidjson INTERFACE IMPORTED)
set_target_properties(yb::rapidjson PROPERTIES INTERFACE_INCLUDE_DIRECTORIES ${RAPIDJSON_INCLUDE_DIR})

if(YB_BUILD_TESTS)
  find_package(GTest REQUIRED)
  # Debian builds cpp-httplib as a shared library (with TLS); pkg-config gives its flags.
  pkg_check_modules(CPP_HTTPLIB REQUIRED IMPORTED_TARGET cpp-httplib)
  add_library(yb::httplib INTERFACE IMPORTED)
  target_link_libraries(yb::httplib INTERFACE PkgConfig::CPP_HTTPLIB)
endif()
if(YB_BUILD_BENCH)
  find_package(benchmark REQUIRED)
endif()
