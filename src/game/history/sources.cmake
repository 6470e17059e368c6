# The record of past runs: one entry per campaign, and the statistics panel.
list(APPEND TALOM_GAME_SOURCES
  history/RunHistory.cpp
  history/RunRecord.cpp
  history/StatsPanel.cpp
)
