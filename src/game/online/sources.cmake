list(APPEND TALOM_GAME_SOURCES
  online/DailyChallenge.cpp
  online/DailyPin.cpp
  online/Leaderboard.cpp
  online/LeaderboardEntry.cpp
  online/QueryMessage.cpp
  online/ReplayWatch.cpp
  online/ReplyReader.cpp
  online/UploadData.cpp
  online/UserInfo.cpp
  online/WebService.cpp
)
