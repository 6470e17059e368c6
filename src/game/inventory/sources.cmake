# The backpack and the money counter.
list(APPEND TALOM_GAME_SOURCES
  inventory/Backpack.cpp
  inventory/BackpackSlot.cpp
  inventory/MoneyPanel.cpp
)

# Home storage and the supply package.
list(APPEND TALOM_GAME_SOURCES
  inventory/Package.cpp
  inventory/Storage.cpp
)
