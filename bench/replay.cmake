# Replays: what recording costs a step of play, and how fast a recorded campaign plays again.
add_executable(bench_replay ${CMAKE_CURRENT_LIST_DIR}/replay/ReplayBench.cpp)
target_link_libraries(bench_replay PRIVATE talom_scene benchmark::benchmark benchmark::benchmark_main)
