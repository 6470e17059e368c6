list(APPEND TALOM_ENGINE_SOURCES
  ui/DrawList.cpp
  ui/EventSystem.cpp
)
