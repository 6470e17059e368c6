# The guided first run and its pointing hand.
list(APPEND TALOM_GAME_SOURCES
  tutorial/HandPointer.cpp
  tutorial/Tutorial.cpp
)
