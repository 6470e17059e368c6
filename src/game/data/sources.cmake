list(APPEND TALOM_GAME_SOURCES
  data/CardsList.cpp
  data/Content.cpp
  data/ContentCheck.cpp
  data/Database.cpp
  data/Globals.cpp
  data/Persistence.cpp
  data/SaveData.cpp
  data/SOCard.cpp
  data/SOLevel.cpp
  data/SOMoney.cpp
  data/SOSearchable.cpp
  data/SOZombie.cpp
  data/TutorialCards.cpp
  data/Utils.cpp
)
