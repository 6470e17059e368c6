# Information popups and their small animators; the interface sounds they play.
list(APPEND TALOM_GAME_SOURCES
  presentation/AudioManager.cpp
  presentation/CanvasInfo.cpp
  presentation/CardInfo.cpp
  presentation/ImageLoading.cpp
  presentation/MagnifyingGlass.cpp
)
