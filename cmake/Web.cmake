# The browser build (emscripten, through emcmake): the same sources over libraries that
# scripts/web-deps built with emscripten into SIEGEWORKS_WEB_DEPS, WebGL2 for OpenGL ES 3.0,
# no threads (a page on a plain static server has no shared memory), one engine frame per
# animation frame of the browser.
set(SIEGEWORKS_WEB_DEPS ${CMAKE_BINARY_DIR}/deps/prefix CACHE PATH
    "Where scripts/web-deps installed the emscripten builds of SDL2, Bullet, SQLite and libcrypto")
set(SIEGEWORKS_WEB_CONTENT ${CMAKE_SOURCE_DIR}/build/content CACHE PATH
    "The content folder of a desktop build (its builders run natively), packed into the page")
foreach(lib SDL2 BulletDynamics BulletCollision LinearMath sqlite3 crypto)
  if(NOT EXISTS ${SIEGEWORKS_WEB_DEPS}/lib/lib${lib}.a)
    message(FATAL_ERROR "lib${lib}.a is not in ${SIEGEWORKS_WEB_DEPS}/lib: run scripts/web-deps first")
  endif()
endforeach()

add_library(siegeworks_web_libraries INTERFACE)
# web/compat fills in what emscripten's older standard library lacks (see each header there).
target_include_directories(siegeworks_web_libraries SYSTEM INTERFACE ${CMAKE_SOURCE_DIR}/web/compat
  ${SIEGEWORKS_WEB_DEPS}/include ${SIEGEWORKS_WEB_DEPS}/include/SDL2 ${SIEGEWORKS_WEB_DEPS}/include/bullet)
target_link_libraries(siegeworks_web_libraries INTERFACE
  ${SIEGEWORKS_WEB_DEPS}/lib/libSDL2.a
  ${SIEGEWORKS_WEB_DEPS}/lib/libBulletDynamics.a ${SIEGEWORKS_WEB_DEPS}/lib/libBulletCollision.a
  ${SIEGEWORKS_WEB_DEPS}/lib/libLinearMath.a
  ${SIEGEWORKS_WEB_DEPS}/lib/libsqlite3.a ${SIEGEWORKS_WEB_DEPS}/lib/libcrypto.a)
# The GL headers come from emscripten's own GLES 3 set; the code asks for them in one place.
target_compile_definitions(siegeworks_web_libraries INTERFACE SIEGEWORKS_GLES=1)
set(SIEGEWORKS_ENGINE_LIBRARIES siegeworks_web_libraries)
set(SIEGEWORKS_STB_INCLUDE ${SIEGEWORKS_WEB_DEPS}/include/stb)

# What has no meaning in a page: a lock against a second game on the folder (a page has its
# own storage) and the HTTP client over libcurl (the network-time client is left out).
set(SIEGEWORKS_DESKTOP_ONLY_SOURCES
  engine/platform/FolderLock.cpp
  engine/net/HttpRequest.cpp)

# Exceptions stay on: the engine catches what escapes a hook and goes on with the frame. The
# routines' hand-over from one coroutine to the next is a tail call, which WebAssembly has as a
# feature of its own; the compiler's notice that it reads C++20 coroutines through the older
# std::experimental names (web/compat/coroutine) is expected here.
add_compile_options(-fexceptions -mtail-call -Wno-deprecated-experimental-coroutine)
add_link_options(-fexceptions -mtail-call)
