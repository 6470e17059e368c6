# talom_scene: the one scene of the game, built in code (no SDL: scene tests link it).
add_library(talom_scene STATIC
  ${CMAKE_CURRENT_SOURCE_DIR}/CardViewTemplate.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/LocationScene.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/SceneBuilder.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/SceneBuilderCampaign.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/SceneBuilderComforts.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/ComfortsScenes.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/CampaignScenes.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/SceneBuilderHand.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/HandScenes.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/SceneBuilderTrader.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/TraderScenes.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/UiKit.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/SceneBuilderHome.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/SceneBuilderTutorial.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/TutorialScenes.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/HomeScenes.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/HouseAdverts.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/AdScenes.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/ReplayApp.cpp
)
target_include_directories(talom_scene PUBLIC ${CMAKE_SOURCE_DIR}/src)
target_link_libraries(talom_scene PUBLIC talom_game)
# The release notes name the version that --version prints.
target_compile_definitions(talom_scene PUBLIC TALOM_VERSION="${PROJECT_VERSION}")
