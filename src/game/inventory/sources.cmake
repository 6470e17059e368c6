# The backpack and the money counter.
list(APPEND TALOM_GAME_SOURCES
  inventory/Backpack.cpp
  inventory/BackpackSlot.cpp
  inventory/MoneyPanel.cpp
)
