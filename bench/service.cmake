# bench_service: the leaderboard's rank lookup at 1,000 and 1,000,000 players, and
# uploads on each store. bench/service.sh runs it next to the HTTP measurements.
add_executable(bench_service ${CMAKE_CURRENT_LIST_DIR}/ServiceBench.cpp)
target_link_libraries(bench_service PRIVATE talom_server_core benchmark::benchmark)
