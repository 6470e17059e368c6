# Platform services: random, files, JSON, log, device, the HTTP client, digests and compression.
list(APPEND TALOM_ENGINE_SOURCES
  platform/Random.cpp
  platform/Files.cpp
  platform/Json.cpp
  platform/Log.cpp
  platform/Device.cpp
  platform/Http.cpp
  platform/Digest.cpp
  platform/Compression.cpp
)
