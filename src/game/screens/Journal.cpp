/*
 * Holds the guide's fixed text and shows one page of it at a time in three labels. Opening the
 * panel, turning a page forward and turning it back all end in ShowPage, which keeps the current
 * index in range and rewrites the labels. The page list is the one source of the count, so a page
 * added there is picked up by the wrapping and by the counter.
 */
#include "game/screens/Journal.h"

#include "game/screens/Menu.h"

#include "engine/ui/Theme.h"

#include <string>

namespace talom::game {

const std::vector<Journal::Page>& Journal::Pages() {
    // Built on the first call and kept for the rest of the program, so the reference returned
    // stays valid and the coloured words are composed once.
    static const std::vector<Page> pages = {
        {"Staying alive",
         "Every place you scavenge is a board of nine cards, dealt in waves. Tap a face-down card to turn it "
         "over. Turning a card and every swing of a melee weapon costs one " +
             engine::Theme::Coloured(engine::Theme::AV, "AV") +
             "; with "
             "no AV "
             "left it costs one " +
             engine::Theme::Coloured(engine::Theme::RED, "HP") +
             " instead. After each of those, every zombie facing you "
             "strikes back."},
        {"Your hand", "You hold up to seven cards. Press one, drag it onto its target and let go. Melee "
                      "weapons and guns go on zombies; heals, syringes and explosives on the use area "
                      "that opens while you hold them. A card let go anywhere "
                      "else flies back to "
                      "your hand. A heal at full health or a syringe at full AV is refused and stays with "
                      "you."},
        {"Weapons",
         "Melee weapons hit hard but wear out: the small number is the uses left. Guns cost no AV and give "
         "the "
         "zombies no chance to strike, but bullets bounce off the Armoured. An explosive dropped on the use "
         "area hits every zombie showing its face, costs no AV and lets none of them strike back. With no "
         "zombie in sight it stays in your hand."},
        {"Zombies", "The red number is a zombie's HP, the other its bite. The Clown calls in more walkers "
                    "after every move "
                    "you make. The Wretched gathers itself for one heavy blow. The Blobber bursts and melts "
                    "everything on "
                    "the board that is not a zombie."},
        {"Loot and containers", "Tap a face-up weapon, heal or toolbox to take it, and tap cash to pocket "
                                "it. Tap a container to search "
                                "it for two seconds; you may find nothing. A padlock means it is locked: "
                                "drop a toolbox on it and the "
                                "search is sure to pay."},
        {"Backpack and exit",
         "Your backpack carries ten cards between places. Open it to drag hand cards in, or tap a slot to "
         "take "
         "a card out. When no card on the board is face down the exit turns green: leaving a wave lets the "
         "zombies strike once more. Clear the last wave for money and supplies."},
    };
    return pages;
}

// Each opening starts again at the first page; the page last read is not remembered.
void Journal::OnEnable() {
    ShowPage(0);
}

void Journal::OnDisable() {
    // The port may be unset, so it is tested before the call.
    if (Menu::EnableIcons) Menu::EnableIcons();
}

void Journal::ShowPage(int index) {
    int count = static_cast<int>(Pages().size());
    // Wraps both ways. C++ gives a negative remainder for a negative index, hence the added count:
    // with six pages, -1 becomes -1 + 6 = 5, the last page, and 6 becomes 0. An empty page list
    // would divide by zero.
    page = ((index % count) + count) % count;
    const Page& p = Pages()[static_cast<std::size_t>(page)];
    if (pageTitle) pageTitle->text = p.title;
    if (pageBody) pageBody->text = p.body;
    // The index counts from 0 and the label from 1: page 5 of six reads "6/6".
    if (pageNumber) pageNumber->text = std::to_string(page + 1) + "/" + std::to_string(count);
}

void Journal::NextPage() {
    ShowPage(page + 1);
}

void Journal::PreviousPage() {
    ShowPage(page - 1);
}

} // namespace talom::game
