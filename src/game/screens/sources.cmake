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
