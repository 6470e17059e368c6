list(APPEND TALOM_GAME_SOURCES
  presentation/AudioManager.cpp
  presentation/CardAudio.cpp
  presentation/CardEffects.cpp
  presentation/CheckMark.cpp
  presentation/Impact.cpp
  presentation/Shaker.cpp
  presentation/TextSlideOut.cpp
)
