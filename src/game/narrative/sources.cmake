# The dialogue player.
list(APPEND TALOM_GAME_SOURCES
  narrative/CanvasDialogue.cpp
)
# The random events: the manager, the panel, the event data and the eleven behaviours.
list(APPEND TALOM_GAME_SOURCES
  narrative/EventBox.cpp
  narrative/EventContent.cpp
  narrative/EventDog.cpp
  narrative/EventExplosion.cpp
  narrative/EventFactory.cpp
  narrative/EventFood.cpp
  narrative/EventLady.cpp
  narrative/EventLimpingMan.cpp
  narrative/EventManager.cpp
  narrative/EventMilitaryCase.cpp
  narrative/EventOfficer.cpp
  narrative/EventOutcomes.cpp
  narrative/EventPanel.cpp
  narrative/EventShed.cpp
  narrative/EventThreeMen.cpp
  narrative/EventWanderingVan.cpp
  narrative/SOEvent.cpp
)
