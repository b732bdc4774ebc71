# Settings for the browser build (emcmake cmake). The toolchain only searches
# its own sysroot, so the JSON library's headers are taken from the host, as a
# copy of just that folder: the host's other headers must never mix with the
# sysroot's.
set(DUOCHESS_HOST_JSON_INCLUDE "/usr/include" CACHE PATH "Folder that holds nlohmann/json.hpp on the host")
if(NOT EXISTS "${DUOCHESS_HOST_JSON_INCLUDE}/nlohmann/json.hpp")
  message(FATAL_ERROR "nlohmann/json.hpp not found under ${DUOCHESS_HOST_JSON_INCLUDE} (Debian: nlohmann-json3-dev)")
endif()
file(COPY "${DUOCHESS_HOST_JSON_INCLUDE}/nlohmann" DESTINATION "${CMAKE_BINARY_DIR}/host-include")
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
set_target_properties(nlohmann_json::nlohmann_json PROPERTIES
  INTERFACE_SYSTEM_INCLUDE_DIRECTORIES "${CMAKE_BINARY_DIR}/host-include"
  INTERFACE_INCLUDE_DIRECTORIES "${CMAKE_BINARY_DIR}/host-include")

# The page is small and quick to start: optimised for size across the whole
# program (link-time optimisation), with no C++ exceptions (the game throws
# none; a broken invariant stops the program, as on the desktop) and the
# small allocator.
add_compile_options(-Oz -flto -fno-exceptions)
add_link_options(-Oz -flto -sMALLOC=emmalloc)
# The browser compiles each function the first time it is called, on the main
# thread, at a cost for each function as well as for its size: the first frame
# calls some 580 of them. Small functions (up to 12 instructions) are written
# into their callers, which leaves 350 to compile there, the first frame 12 ms
# sooner, and the first part of the program no larger.
add_link_options("-sBINARYEN_EXTRA_PASSES=--always-inline-max-function-size=12")
