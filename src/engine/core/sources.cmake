list(APPEND TALOM_ENGINE_SOURCES
  core/Component.cpp
  core/Engine.cpp
  core/GameObject.cpp
  core/Handle.cpp
  core/Input.cpp
  core/RectTransform.cpp
  core/Routine.cpp
  core/Tween.cpp
)
