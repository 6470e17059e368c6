list(APPEND TALOM_GAME_SOURCES ads/AdManager.cpp)
