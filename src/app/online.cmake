# talom_scene_online: the leaderboard's pieces of the scene (web client, information layer,
# upload indicator) and its own scenes; no SDL, so tests link it.
add_library(talom_scene_online STATIC
  ${CMAKE_CURRENT_SOURCE_DIR}/DimWhenDisabled.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/OnlineScenes.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/PreviewFirstRow.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/RowStack.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/SettleNetwork.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/SceneBuilderOnline.cpp
)
target_include_directories(talom_scene_online PUBLIC ${CMAKE_SOURCE_DIR}/src)
target_link_libraries(talom_scene_online PUBLIC talom_game talom_engine)
# The game's one scene hangs these pieces on its screens.
if(TARGET talom_scene)
  target_link_libraries(talom_scene PUBLIC "$<LINK_LIBRARY:WHOLE_ARCHIVE,talom_scene_online>")
endif()
