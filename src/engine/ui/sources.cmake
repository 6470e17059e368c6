list(APPEND TALOM_ENGINE_SOURCES
  ui/Animator.cpp
  ui/Button.cpp
  ui/DimWhenDisabled.cpp
  ui/DrawList.cpp
  ui/EventSystem.cpp
  ui/InputField.cpp
  ui/RowStack.cpp
  ui/ScrollRect.cpp
  ui/Text.cpp
  ui/UiKit.cpp
)
