# The reply reader of the leaderboard client: pages, own records, error objects, junk.
add_executable(fuzz_reply ${CMAKE_CURRENT_SOURCE_DIR}/reply.cpp)
target_link_libraries(fuzz_reply PRIVATE talom_game)
set_target_properties(fuzz_reply PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
