# talom_scene: the one scene of the game, built in code, with its screens and the named scenes
# that screenshots and checks open (no SDL: scene tests link it).
add_library(talom_scene STATIC
  ${CMAKE_CURRENT_LIST_DIR}/CardViewTemplate.cpp
  ${CMAKE_CURRENT_LIST_DIR}/LocationScene.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SceneBuilder.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SceneBuilderCampaign.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SceneBuilderComforts.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ComfortsScenes.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CampaignScenes.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SceneBuilderHand.cpp
  ${CMAKE_CURRENT_LIST_DIR}/HandScenes.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SceneBuilderTrader.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TraderScenes.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SceneBuilderHome.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SceneBuilderTutorial.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SceneContent.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Staging.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TutorialScenes.cpp
  ${CMAKE_CURRENT_LIST_DIR}/HomeScenes.cpp
  ${CMAKE_CURRENT_LIST_DIR}/HouseAdverts.cpp
  ${CMAKE_CURRENT_LIST_DIR}/AdScenes.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ReplayApp.cpp
)
target_include_directories(talom_scene PUBLIC ${CMAKE_SOURCE_DIR}/src)
target_link_libraries(talom_scene PUBLIC talom_game)
# The release notes name the version that --version prints.
target_compile_definitions(talom_scene PUBLIC TALOM_VERSION="${PROJECT_VERSION}")

# talom_scene_online: the leaderboard's pieces of the scene (web client, information layer,
# upload indicator) and its own scenes; no SDL, so tests link it.
add_library(talom_scene_online STATIC
  ${CMAKE_CURRENT_LIST_DIR}/OnlineScenes.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PreviewFirstRow.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SceneWiring.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SettleNetwork.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SceneBuilderOnline.cpp
)
target_include_directories(talom_scene_online PUBLIC ${CMAKE_SOURCE_DIR}/src)
target_link_libraries(talom_scene_online PUBLIC talom_game talom_engine)
# The game's one scene hangs these pieces on its screens.
target_link_libraries(talom_scene PUBLIC "$<LINK_LIBRARY:WHOLE_ARCHIVE,talom_scene_online>")
