list(APPEND TALOM_GAME_SOURCES
  screens/CanvasFader.cpp
  screens/GameManager.cpp
)
