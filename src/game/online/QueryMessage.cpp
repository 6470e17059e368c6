/*
 * Shows one of two preset texts by setting the message and then activating its own object; hiding
 * it deactivates the object again.
 */
#include "game/online/QueryMessage.h"

namespace talom::game {

void QueryMessage::ShowText(const std::string& text) {
    if (message) message->text = text;
    gameObject()->SetActive(true);
}

void QueryMessage::ShowNoRecordsFound() {
    ShowText(noRecords);
}

void QueryMessage::ShowError() {
    ShowText(error);
}

void QueryMessage::Hide() {
    gameObject()->SetActive(false);
}

void QueryMessage::OnDisable() {
    if (message) message->text = noRecords;
}

} // namespace talom::game
