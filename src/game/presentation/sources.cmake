list(APPEND TALOM_GAME_SOURCES
  presentation/AudioManager.cpp
  presentation/CardAudio.cpp
  presentation/CardEffects.cpp
  presentation/CheckMark.cpp
  presentation/PanelStack.cpp
  presentation/SlidePanel.cpp
  presentation/Impact.cpp
  presentation/Shaker.cpp
  presentation/TextSlideOut.cpp
)

# Information popups and their small animators.
list(APPEND TALOM_GAME_SOURCES
  presentation/CanvasInfo.cpp
  presentation/CardInfo.cpp
  presentation/ImageLoading.cpp
  presentation/LongPress.cpp
  presentation/MagnifyingGlass.cpp
)
