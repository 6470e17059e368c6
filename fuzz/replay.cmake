# The replay reader: any bytes give a replay or a clean refusal, never a crash; what it
# reads is written and read back alike. The first byte picks the whole file (checksums and
# all) or one session's unpacked bytes, so mutations reach the event decoder too.
add_executable(fuzz_replay ${CMAKE_CURRENT_SOURCE_DIR}/replay.cpp)
target_link_libraries(fuzz_replay PRIVATE talom_game)
set_target_properties(fuzz_replay PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
