list(APPEND TALOM_ENGINE_SOURCES
  ads/HouseAdContent.cpp
  ads/HouseAdOverlay.cpp
  ads/HouseAdPage.cpp
  ads/HouseAdService.cpp
  ads/TestAdService.cpp
)
