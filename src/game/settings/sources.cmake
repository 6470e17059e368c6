# The player's settings: the record and its file, the keeper that applies them, the panel.
list(APPEND TALOM_GAME_SOURCES
  settings/Settings.cpp
  settings/SettingsManager.cpp
  settings/SettingsPanel.cpp
)
