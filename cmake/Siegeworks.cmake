# Shared helpers and third-party lookups.

if(EMSCRIPTEN)
  include(${CMAKE_CURRENT_LIST_DIR}/Web.cmake)
else()
  find_package(PkgConfig REQUIRED)
  find_package(Threads REQUIRED)
  pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2)
  pkg_check_modules(BULLET REQUIRED IMPORTED_TARGET bullet)
  pkg_check_modules(EPOXY REQUIRED IMPORTED_TARGET epoxy)
  pkg_check_modules(SQLITE3 REQUIRED IMPORTED_TARGET sqlite3)
  find_package(nlohmann_json 3 REQUIRED)
  find_package(OpenSSL REQUIRED)
  find_package(CURL REQUIRED)
  # What the engine links and where stb's headers are, per platform (Web.cmake sets the page's).
  set(SIEGEWORKS_ENGINE_LIBRARIES
    PkgConfig::SDL2 PkgConfig::BULLET PkgConfig::EPOXY PkgConfig::SQLITE3
    nlohmann_json::nlohmann_json Threads::Threads OpenSSL::Crypto CURL::libcurl ${CMAKE_DL_LIBS})
  set(SIEGEWORKS_STB_INCLUDE /usr/include/stb)
endif()

# siegeworks_glob(<out-var> <dir>...): every .cpp under the given folders, re-globbed on build.
function(siegeworks_glob out)
  set(result)
  foreach(dir IN LISTS ARGN)
    file(GLOB_RECURSE found CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${dir}/*.cpp)
    list(APPEND result ${found})
  endforeach()
  set(${out} ${result} PARENT_SCOPE)
endfunction()

# siegeworks_drop_desktop_only(<list-var>): in the browser build, removes the sources of what has
# no meaning in a page (SIEGEWORKS_DESKTOP_ONLY_SOURCES, relative to the source folder).
function(siegeworks_drop_desktop_only var)
  set(kept ${${var}})
  if(EMSCRIPTEN)
    foreach(file IN LISTS SIEGEWORKS_DESKTOP_ONLY_SOURCES)
      list(REMOVE_ITEM kept ${CMAKE_SOURCE_DIR}/${file})
    endforeach()
  endif()
  set(${var} ${kept} PARENT_SCOPE)
endfunction()
