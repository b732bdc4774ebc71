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

# Every object of the build catches exceptions, so a bad value read from the
# browser's storage is handled the way the desktop handles it.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)
