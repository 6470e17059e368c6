# Platform services: random, files, JSON, log, device and the HTTP client.
list(APPEND TALOM_ENGINE_SOURCES
  platform/Random.cpp
  platform/Files.cpp
  platform/Json.cpp
  platform/Log.cpp
  platform/Device.cpp
  platform/Http.cpp
)
