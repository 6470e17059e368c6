list(APPEND TALOM_ENGINE_SOURCES
  ui/Animator.cpp
  ui/Button.cpp
  ui/DrawList.cpp
  ui/EventSystem.cpp
  ui/InputField.cpp
  ui/ScrollRect.cpp
  ui/Text.cpp
)
