# The save reader: any file text must give a record (or a clean refusal), and a record
# must survive being written and read back; stored card strings never crash the deck loader.
add_executable(fuzz_save ${CMAKE_CURRENT_SOURCE_DIR}/save.cpp)
target_link_libraries(fuzz_save PRIVATE talom_game)
# scripts/fuzz runs the target from build-fuzz/fuzz/.
set_target_properties(fuzz_save PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
