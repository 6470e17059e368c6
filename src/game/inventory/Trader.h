#pragma once
// The trader panel: a grid of stock slots over the board. The stock is drawn when the panel
// opens with none, stays across closing and reopening, and goes when a trader location is
// finished.
#include "engine/core/Component.h"
#include "engine/core/Static.h"
#include "engine/ui/Animator.h"
#include "game/data/SOTrader.h"

#include <functional>

namespace talom::game {

class CardSlotTrader;

class Trader : public engine::Component {
  public:
    // Whether the panel is showing (the exit stays as it is and the hand sells while it does).
    static inline engine::Port<bool()> IsActive;
    // Whether the panel has begun to slide out (its stock takes no more taps).
    static inline engine::Port<bool()> IsClosing;
    // Throws the stock away.
    static inline engine::Port<void()> ClearStocks;
    // True once the panel holds its trader's definition.
    static inline engine::Port<bool()> HasData;
    // Gives the panel its trader's definition (a copy), kept for the rest of the run.
    static inline engine::Port<void(std::shared_ptr<SOTrader>)> SetData;

    // The definition whose rules draw the stock; set once by the run coordinator.
    std::shared_ptr<SOTrader> data;
    // Parent of the stock slots; each child carries a CardSlot and a CardSlotTrader.
    engine::GameObject* grid = nullptr;
    // The current stock: the definition's own list once drawn, none before.
    SOTrader::Stock* cards = nullptr;
    // Plays "SlideOut", whose end calls Disable.
    engine::Animator* anim = nullptr;
    // Lays out a stock card for the counter once it is made (the counter shows whole cards,
    // smaller than on the board); may be empty.
    std::function<void(engine::GameObject*)> dressCard;

    // Binds the ports the coordinator and the exit reach while the panel is closed
    // (the scene builder calls it once the panel is built).
    void PublishPorts();
    void Awake() override;
    void OnEnable() override;

    // Lays the stock into the grid's slots, one entry per slot in child order.
    void SpawnCards();
    // Removes every slot's card and empties the stock, so the next opening draws anew.
    void _ClearStocks();
    // The close button: slides the panel out.
    void Close();
    // The end of "SlideOut": the menu comes back and the coordinator closes the panel.
    void Disable();
    // The sell-information button: the trader's words on selling ("D-08").
    void ShowSellInfo();

  private:
    bool HasStock() const { return cards && !cards->empty(); }
    bool closing = false;
};

} // namespace talom::game
