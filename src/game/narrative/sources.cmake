# The dialogue player.
list(APPEND TALOM_GAME_SOURCES
  narrative/CanvasDialogue.cpp
)
