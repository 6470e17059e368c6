# Home: rest and the day cycle, the radio requests.
list(APPEND TALOM_GAME_SOURCES
  home/ComCard.cpp
  home/ComProgress.cpp
  home/ComRequest.cpp
  home/DayPassed.cpp
  home/Home.cpp
  home/HomeComs.cpp
  home/HomeManager.cpp
  home/RestInfo.cpp
  home/SOCom.cpp
)
