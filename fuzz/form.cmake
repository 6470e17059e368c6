# fuzz_form: the leaderboard service's query and upload form parsing.
add_executable(fuzz_form ${CMAKE_CURRENT_LIST_DIR}/form.cpp)
target_link_libraries(fuzz_form PRIVATE talom_server_core)
# scripts/fuzz runs the targets from build-fuzz/fuzz/.
set_target_properties(fuzz_form PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/fuzz)
