#pragma once
// What an event does with each of its four options. Each event behaviour holds the
// outcome texts of one kind of story (named by letter: a for option 1 ... d for option 4,
// with numbered endings such as b1, b2).
#include <string>
#include <utility>
#include <vector>

namespace talom::game {

class IEvent {
  public:
    virtual ~IEvent() = default;
    virtual void Option1() = 0;
    virtual void Option2() = 0;
    virtual void Option3() = 0;
    virtual void Option4() = 0;

    // The behaviour's text fields in their order, by name ("a", "b1", ...), for the content
    // loader to fill and check.
    virtual std::vector<std::pair<const char*, std::string*>> Texts() = 0;
};

} // namespace talom::game
