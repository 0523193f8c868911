# The platform's formatter as the reference: a C# program built with mcs and run with mono.
find_program(SIEGEWORKS_MCS mcs)
find_program(SIEGEWORKS_MONO mono)
if(SIEGEWORKS_MCS AND SIEGEWORKS_MONO)
  set(peer_dir ${CMAKE_BINARY_DIR}/bench/serialize_peer)
  set(peer_sources ${CMAKE_SOURCE_DIR}/tests/data/serialize/peer/Records.cs ${CMAKE_SOURCE_DIR}/tests/data/serialize/peer/Graphs.cs)
  set(peer_library ${peer_dir}/${SIEGEWORKS_LIBRARY_NAME}.dll)
  add_custom_command(
    OUTPUT ${peer_dir}/BenchPeer.exe
    COMMAND ${CMAKE_COMMAND} -E make_directory ${peer_dir}
    COMMAND ${SIEGEWORKS_MCS} -nologo -warn:0 -optimize+ -target:library -out:${peer_library} ${peer_sources}
    COMMAND ${SIEGEWORKS_MCS} -nologo -warn:0 -optimize+ -r:${peer_library} -out:${peer_dir}/BenchPeer.exe
            ${CMAKE_CURRENT_SOURCE_DIR}/serialize_peer/BenchPeer.cs
    DEPENDS ${peer_sources} ${CMAKE_CURRENT_SOURCE_DIR}/serialize_peer/BenchPeer.cs
    COMMENT "Building the C# serialization benchmark peer")
  add_custom_target(bench_serialize_peer DEPENDS ${peer_dir}/BenchPeer.exe)
  add_dependencies(${BENCH_TARGET} bench_serialize_peer)
  target_compile_definitions(${BENCH_TARGET} PRIVATE
    SERIALIZE_PEER_COMMAND="${SIEGEWORKS_MONO} --optimize=all ${peer_dir}/BenchPeer.exe")
endif()
