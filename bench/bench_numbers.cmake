# GMP is the reference the big-number routines are timed against; only this benchmark links it.
pkg_check_modules(GMP REQUIRED IMPORTED_TARGET gmp)
target_link_libraries(${BENCH_TARGET} PRIVATE PkgConfig::GMP)
