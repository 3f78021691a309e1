/*
 * Changes the balance through the store: Add writes the new sum, then Show reads it back and sends
 * BalanceShown.
 */
#include "game/flow/Wallet.h"

#include "game/events/GameEvents.h"
#include "platform/scene/Engine.h"

namespace stackyard {

void Wallet::Show(Engine& engine) {
    balance_ = stored_.Read(engine);
    GameEvents::Send(engine, {.kind = GameEvent::Kind::BalanceShown, .coins = balance_});
}

void Wallet::Add(Engine& engine, long long amount) {
    // Widened before adding so the sum cannot overflow int; a balance of 30 less 50 is kept as 0.
    balance_ = stored_.Write(engine, static_cast<long long>(balance_) + amount);
    Show(engine);
}

}  // namespace stackyard
