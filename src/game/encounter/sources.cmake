list(APPEND TALOM_GAME_SOURCES
  encounter/Board.cpp
  encounter/Card.cpp
  encounter/CardBoard.cpp
  encounter/DropOutcome.cpp
  encounter/HoldToInspect.cpp
  encounter/CardHand.cpp
  encounter/CardSlot.cpp
  encounter/Clawed.cpp
  encounter/DeathPanel.cpp
  encounter/EKG.cpp
  encounter/Exit.cpp
  encounter/ExitInfo.cpp
  encounter/ExitWarning.cpp
  encounter/HandInfo.cpp
  encounter/LevelClearInfo.cpp
  encounter/SearchInfo.cpp
  encounter/Status.cpp
  encounter/ZBlobber.cpp
  encounter/ZClown.cpp
  encounter/ZVariant.cpp
  encounter/ZWretched.cpp
)
# The hand, the drop targets and the search.
list(APPEND TALOM_GAME_SOURCES
  encounter/DiscardPanel.cpp
  encounter/DropPanel.cpp
  encounter/HandCards.cpp
  encounter/SearchPanel.cpp
  encounter/SellPanel.cpp
  encounter/TargetArea.cpp
  encounter/TargetBackpack.cpp
  encounter/TargetCardUse.cpp
  encounter/UseCardPanel.cpp
  encounter/TargetDiscard.cpp
  encounter/TargetSell.cpp
  encounter/TargetSlot.cpp
)
