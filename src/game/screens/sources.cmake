list(APPEND TALOM_GAME_SOURCES
  screens/CanvasFader.cpp
  screens/GameManager.cpp
)
# The in-run screen, its header, menu and journal.
list(APPEND TALOM_GAME_SOURCES
  screens/AreaInfo.cpp
  screens/CanvasInGame.cpp
  screens/Journal.cpp
  screens/Menu.cpp
)

# The campaign screens: title and name entry, quit, the map and its pins, the preview,
# the loadout and raid panels, and the coordinator's dialogue and back-key part.
list(APPEND TALOM_GAME_SOURCES
  screens/CanvasMap.cpp
  screens/CanvasQuit.cpp
  screens/CanvasTitleScreen.cpp
  screens/GameManagerCampaign.cpp
  screens/InputNamePanel.cpp
  screens/Loadout.cpp
  screens/Map.cpp
  screens/Pin.cpp
  screens/PinInfo.cpp
  screens/Raid.cpp
  screens/ReleaseNotes.cpp
)
