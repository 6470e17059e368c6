# talom_app_core: the command line, the scene registry and the engine demo scene (no SDL;
# tests link it). talom: the executable with its SDL frame loop.
add_library(talom_app_core STATIC
  ${CMAKE_CURRENT_SOURCE_DIR}/Autoplay.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/CommandLine.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/ContentFolders.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/Invariants.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/ArtSheetScene.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/EngineDemoScene.cpp
)
target_include_directories(talom_app_core PUBLIC ${CMAKE_SOURCE_DIR}/src)
target_link_libraries(talom_app_core PUBLIC talom_engine talom_engine_sdl talom_game)

add_executable(talom
  ${CMAKE_CURRENT_SOURCE_DIR}/GameLoop.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/main.cpp
)
# Scenes register themselves from static objects: link their libraries whole so none is dropped.
set(_talom_scene_libs talom_app_core talom_scene talom_scene_online)
foreach(lib ${_talom_scene_libs})
  target_link_libraries(talom PRIVATE "$<LINK_LIBRARY:WHOLE_ARCHIVE,${lib}>")
endforeach()
# The game makes its sounds with the synthesiser's recipes (see tools/assets.cmake).
target_link_libraries(talom PRIVATE talom_engine_sdl talom_game talom_synth_make)

# The demo's own sprites, in a folder of their own beside bin/ (the art step owns build/assets/art);
# the demo adds it to the asset folders. Installed, they sit with the rest of the art.
file(GLOB _talom_demo_art ${CMAKE_CURRENT_SOURCE_DIR}/demo/*.svg)
file(COPY ${_talom_demo_art} DESTINATION ${CMAKE_BINARY_DIR}/demo-assets/art/demo)

# Installed layout: bin/talom finds its assets in ../share/talom.
include(GNUInstallDirs)
# The installed game is stripped, and carries only what it reads: no contact sheet, and the
# generated pictures gzipped (the game reads .svgz as it reads .svg).
install(CODE "set(CMAKE_INSTALL_DO_STRIP TRUE)")
install(TARGETS talom RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${TALOM_SOURCE_ASSETS}/ DESTINATION ${CMAKE_INSTALL_DATADIR}/talom OPTIONAL)
install(DIRECTORY ${TALOM_BUILD_ASSETS}/ DESTINATION ${CMAKE_INSTALL_DATADIR}/talom OPTIONAL
        PATTERN "contact-sheet.*" EXCLUDE PATTERN "*.svg" EXCLUDE PATTERN "*.wav" EXCLUDE PATTERN "*.ogg" EXCLUDE)
# No sound is shipped: the game makes them from their recipes on first run and keeps them.
install(FILES ${CMAKE_SOURCE_DIR}/tools/synth/clips.json DESTINATION ${CMAKE_INSTALL_DATADIR}/talom/sounds)
install(CODE "
  set(_art \"${TALOM_BUILD_ASSETS}/art\")
  set(_to \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_DATADIR}/talom/art\")
  file(GLOB_RECURSE _svgs RELATIVE \"\${_art}\" \"\${_art}/*.svg\")
  foreach(_svg \${_svgs})
    get_filename_component(_dir \"\${_to}/\${_svg}\" DIRECTORY)
    file(MAKE_DIRECTORY \"\${_dir}\")
    file(ARCHIVE_CREATE OUTPUT \"\${_to}/\${_svg}z\" PATHS \"\${_art}/\${_svg}\" FORMAT raw COMPRESSION GZip
         COMPRESSION_LEVEL 9)
  endforeach()
  list(LENGTH _svgs _count)
  message(STATUS \"Compressed: \${_to} (\${_count} pictures)\")
")
install(FILES ${_talom_demo_art} DESTINATION ${CMAKE_INSTALL_DATADIR}/talom/art/demo)
install(FILES ${CMAKE_CURRENT_SOURCE_DIR}/talom.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_CURRENT_SOURCE_DIR}/demo/icon.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps
        RENAME talom.svg)

# talom-verify: the game's headless core alone, playing an uploaded replay again (the
# leaderboard service runs it as a child process). No window, no sound.
add_executable(talom-verify ${CMAKE_CURRENT_SOURCE_DIR}/verify/main.cpp)
foreach(lib ${_talom_scene_libs})
  target_link_libraries(talom-verify PRIVATE "$<LINK_LIBRARY:WHOLE_ARCHIVE,${lib}>")
endforeach()
target_link_libraries(talom-verify PRIVATE talom_game nlohmann_json::nlohmann_json)
