# Replays: every session recorded as seed, starting files and inputs at their steps; played
# again in a window or headless, where every save must come out as recorded.
list(APPEND TALOM_GAME_SOURCES
  replay/ReplayFile.cpp
  replay/ReplayPlayer.cpp
  replay/ReplayRecorder.cpp
  replay/ReplayVerifier.cpp
  replay/Replays.cpp
)
