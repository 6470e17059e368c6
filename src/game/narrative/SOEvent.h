#pragma once
// A random event: a picture, a title, a description, four option texts and the behaviour
// that carries the options out. Loaded from the content's events file.
#include "game/narrative/IEvent.h"

#include <memory>
#include <string>

namespace talom::game {

class SOEvent {
  public:
    // Identifier, used to keep an event from showing twice.
    std::string id;
    // Sprite of the picture on the panel.
    std::string image;
    // Title.
    std::string name;
    // Shown until an option is chosen.
    std::string desc;
    // The behaviour the event carries (its outcome texts live there).
    std::shared_ptr<IEvent> goEvent;
    std::string option1, option2, option3, option4;

    SOEvent() = default;
    // A copy finds its behaviour again on goEvent, as the asset did.
    SOEvent(const SOEvent& other);
    SOEvent& operator=(const SOEvent& other);

    // Finds the behaviour on goEvent (on creation of the asset and of every copy).
    void Bind() { ievent = goEvent; }

    void Option1();
    void Option2();
    void Option3();
    void Option4();

  private:
    std::shared_ptr<IEvent> ievent;
};

using EventPtr = std::shared_ptr<SOEvent>;

} // namespace talom::game
