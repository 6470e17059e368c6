# One frame of the headless engine over a board-sized scene.
add_executable(bench_engine_tick ${CMAKE_CURRENT_LIST_DIR}/engine_tick.cpp)
target_link_libraries(bench_engine_tick PRIVATE talom_engine benchmark::benchmark)
