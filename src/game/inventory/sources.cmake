# The backpack and the money counter.
list(APPEND TALOM_GAME_SOURCES
  inventory/Backpack.cpp
  inventory/BackpackSlot.cpp
  inventory/MoneyPanel.cpp
  inventory/SlotPanel.cpp
)
# The trader: its stock building, the panel and the price and stock labels of its slots.
list(APPEND TALOM_GAME_SOURCES
  inventory/CardSlotTrader.cpp
  inventory/SOTrader.cpp
  inventory/Trader.cpp
)

# Home storage and the supply package.
list(APPEND TALOM_GAME_SOURCES
  inventory/Package.cpp
  inventory/Storage.cpp
)
