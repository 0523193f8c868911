# The floor it times the game against: SDL2, GL and the PNG writer, nothing of the game.
add_executable(bench_startup_floor ${CMAKE_CURRENT_SOURCE_DIR}/startup_floor/main.cpp)
target_link_libraries(bench_startup_floor PRIVATE PkgConfig::SDL2 PkgConfig::EPOXY)
target_include_directories(bench_startup_floor SYSTEM PRIVATE /usr/include/stb)
set_target_properties(bench_startup_floor PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
add_dependencies(${BENCH_TARGET} bench_startup_floor siegeworks)
target_compile_definitions(${BENCH_TARGET} PRIVATE
  SIEGEWORKS_BENCH_GAME="$<TARGET_FILE:siegeworks>"
  SIEGEWORKS_BENCH_FLOOR="$<TARGET_FILE:bench_startup_floor>")
