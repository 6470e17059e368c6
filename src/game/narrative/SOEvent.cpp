/*
 * Copies events and passes the chosen option to the behaviour. The options use ievent, which is
 * set from goEvent by Bind and not copied, so until Bind has run they do nothing. A copy shares
 * its behaviour object, and so its outcome texts, with the source.
 */
#include "game/narrative/SOEvent.h"

namespace talom::game {

SOEvent::SOEvent(const SOEvent& other)
    : id(other.id), image(other.image), name(other.name), desc(other.desc), goEvent(other.goEvent),
      option1(other.option1), option2(other.option2), option3(other.option3), option4(other.option4) {
    Bind();
}

SOEvent& SOEvent::operator=(const SOEvent& other) {
    if (this == &other) return *this;
    id = other.id;
    image = other.image;
    name = other.name;
    desc = other.desc;
    goEvent = other.goEvent;
    option1 = other.option1;
    option2 = other.option2;
    option3 = other.option3;
    option4 = other.option4;
    Bind();
    return *this;
}

void SOEvent::Option1() {
    if (ievent) ievent->Option1();
}
void SOEvent::Option2() {
    if (ievent) ievent->Option2();
}
void SOEvent::Option3() {
    if (ievent) ievent->Option3();
}
void SOEvent::Option4() {
    if (ievent) ievent->Option4();
}

} // namespace talom::game
