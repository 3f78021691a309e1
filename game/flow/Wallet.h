#pragma once

#include "game/flow/StoredCount.h"

namespace stackyard {

class Engine;

// The player's coins: the balance the level manager shows under `myMoney`,
// kept in the store under "Money" and told to the HUD whenever it is read
// or changes.
class Wallet {
public:
    static constexpr int kMostMoney = 999'999'999;

    explicit Wallet(int& balance) : balance_(balance) {}

    // Reads the stored balance and tells the HUD.
    void Show(Engine& engine);
    // Adds `amount` (a payout) or takes it off (a price), stores and shows it.
    void Add(Engine& engine, long long amount);

private:
    int& balance_;
    StoredCount stored_{"Money", kMostMoney};
};

}  // namespace stackyard
