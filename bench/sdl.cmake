# The SDL platform: the cost of drawing a busy frame with the software renderer, its pixel
# loops against SDL's own, and the time from starting talom to its first presented frame.
add_executable(talom_bench_sdl
  ${CMAKE_CURRENT_LIST_DIR}/sdl/PixelBench.cpp
  ${CMAKE_CURRENT_LIST_DIR}/sdl/RenderBench.cpp
  ${CMAKE_CURRENT_LIST_DIR}/sdl/StartupBench.cpp)
target_link_libraries(talom_bench_sdl PRIVATE talom_engine_sdl benchmark::benchmark benchmark::benchmark_main)
target_compile_definitions(talom_bench_sdl PRIVATE TALOM_BIN="$<TARGET_FILE:talom>")
add_dependencies(talom_bench_sdl talom)

# Compares two screenshots pixel by pixel (the pictures before and after a change to drawing).
add_executable(talom_shotdiff ${CMAKE_CURRENT_LIST_DIR}/shots/ShotDiff.cpp)
target_link_libraries(talom_shotdiff PRIVATE talom_engine_sdl)
set_target_properties(talom_shotdiff PROPERTIES OUTPUT_NAME talom-shotdiff)
