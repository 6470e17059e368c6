# One frame of a card dragged over a full board with a fanned hand of seven.
add_executable(bench_hand ${CMAKE_CURRENT_LIST_DIR}/hand/DragFrameBench.cpp)
target_link_libraries(bench_hand PRIVATE talom_scene talom_engine_sdl benchmark::benchmark benchmark::benchmark_main)
