# Card data: wave generation and the save file.
add_executable(bench_data ${CMAKE_CURRENT_SOURCE_DIR}/data/DataBench.cpp)
target_link_libraries(bench_data PRIVATE talom_game benchmark::benchmark)
