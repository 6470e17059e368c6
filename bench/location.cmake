# One frame of a full board: update and draw with the software renderer.
add_executable(bench_location ${CMAKE_CURRENT_LIST_DIR}/location/BoardFrameBench.cpp)
target_link_libraries(bench_location PRIVATE talom_scene talom_engine_sdl benchmark::benchmark benchmark::benchmark_main)
