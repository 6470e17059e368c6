list(APPEND TALOM_ENGINE_SOURCES
  audio/Audio.cpp
)
