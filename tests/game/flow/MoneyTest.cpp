/*
 * Follows the player's money from the store to the labels, coins and shop buttons, and checks the
 * sounds for collecting and dropping. Each test stores a balance before Start when it needs one,
 * then pays rewards with CallMoney or spends through a shop button. The balance lives both in the
 * level manager and in the store, and the two have to agree after every change.
 */
#include <gmock/gmock.h>

#include "tests/game/GameWorld.h"

namespace stackyard {
namespace {

using testing::GameWorld;

TEST(MoneyTest, LabelsShowTheStoredBalanceWithADollarSign) {
    struct Case {
        int stored;  // -1: nothing stored
        const char* shown;
    };
    for (const Case& c : {Case{-1, "0$"}, Case{120, "120$"}}) {
        GameWorld w;
        if (c.stored >= 0) {
            w.engine.store->SetInt("Money", c.stored);
        }
        w.Start();
        EXPECT_EQ(w.canvas->coinText->text, c.shown);
        EXPECT_EQ(w.canvas->coinScreenText->text, c.shown);
    }
}

// Each reward is 10. With no frames run, no coin has time to leave, so rewards one to six find
// zero to five showing and add one; the seventh finds six and adds only money: 7 * 10 = 70.
TEST(MoneyTest, EachRewardIsStoredAtOnceAndPopsACoinWhileFiveOrFewerShow) {
    GameWorld w;
    w.Start();
    w.levels->CallMoney();
    EXPECT_EQ(w.engine.store->GetInt("Money"), 10);
    EXPECT_EQ(w.canvas->coinText->text, "10$");
    SceneObject* first = w.levels->moneyList[0].Get();
    EXPECT_TRUE(first->activeFlag());
    EXPECT_EQ(first->transform.position(), w.Player()->myMoneyText->transform.position());

    for (int i = 0; i < 6; ++i) {
        w.levels->CallMoney();
    }
    EXPECT_EQ(w.ActiveCoins(), 6) << "the seventh reward finds six showing";
    EXPECT_EQ(w.levels->myMoney, 70);
    EXPECT_EQ(w.engine.store->GetInt("Money"), 70);
}

// The balances sit on either side of each price: 29 and 30 around the speed price, 50 and 51 at
// and above the carry price. A balance equal to the price is enough.
TEST(MoneyTest, ShopButtonIsInteractableExactlyWhenTheBalanceAllows) {
    struct Case {
        int balance;
        bool carry;  // price 50
        bool speed;  // price 30
    };
    for (const Case& c : {Case{29, false, false}, Case{30, false, true}, Case{50, true, true},
                          Case{51, true, true}}) {
        SCOPED_TRACE(c.balance);
        GameWorld w;
        w.engine.store->SetInt("Money", c.balance);
        w.Start();
        EXPECT_EQ(w.Interactable(0), c.carry);
        EXPECT_EQ(w.Interactable(1), c.speed);
        EXPECT_EQ(w.Shop(0).myPriceText->text, "50$");
        EXPECT_EQ(w.Shop(1).myPriceText->text, "30$");
    }
}

TEST(MoneyTest, PurchaseAppliesTheBoostOnceAndReevaluatesTheOtherButtons) {
    GameWorld w;
    w.engine.store->SetInt("Money", 50);
    w.Start();
    PlayerDisplay& player = *w.Player();
    // Three different sizes show that the boost doubles the authored scale rather than setting a
    // fixed one.
    player.myTank->transform.SetLocalScale({1, 2, 3});

    w.Shop(0).ButtonAction();  // carry boost at exactly the balance
    EXPECT_EQ(w.levels->myMoney, 0);
    EXPECT_EQ(w.engine.store->GetInt("Money"), 0);
    EXPECT_EQ(player.maxCollectCount, 30);
    EXPECT_EQ(player.fillExponent, 2);
    EXPECT_EQ(player.myTank->transform.localScale(), glm::vec3(2, 4, 6));
    EXPECT_TRUE(w.Shop(0).used);
    EXPECT_FALSE(w.Interactable(0));
    EXPECT_FALSE(w.Interactable(1)) << "30 is now beyond the balance";

    // Bought stays bought for the level, whatever the balance; the label stays too.
    for (int i = 0; i < 10; ++i) {
        // Ten rewards bring the balance to 100, so the bought button stays off because it is used,
        // not for lack of money.
        w.levels->CallMoney();
    }
    // A text the game would not write itself, so a refresh of the bought button's label would
    // show.
    w.Shop(0).myPriceText->text = "sold";
    w.levels->ResetButtons();
    EXPECT_FALSE(w.Interactable(0));
    EXPECT_EQ(w.Shop(0).myPriceText->text, "sold");
    EXPECT_TRUE(w.Interactable(1));

    w.Shop(1).ButtonAction();  // speed boost
    EXPECT_EQ(player.movementSpeed, 2.0f);
    // 100 - 30 = 70, which is also enough for the carry price after the restart.
    EXPECT_EQ(w.levels->myMoney, 70);

    // The next spawn makes every button usable again and rebuilds the character.
    w.canvas->RestartGame();
    w.engine.RunFrame();
    EXPECT_FALSE(w.Shop(0).used);
    EXPECT_TRUE(w.Interactable(0));
    EXPECT_EQ(w.Shop(0).myPriceText->text, "50$");
    // Boosts live on the spawned character and are not saved, so the limit falls from 30 back to
    // 10 while the money spent stays spent.
    EXPECT_EQ(w.Player()->maxCollectCount, 10);
}

TEST(MoneyTest, PressWithTooSmallABalanceChangesNothing) {
    GameWorld w;
    w.engine.store->SetInt("Money", 20);
    w.Start();
    w.Shop(1).ButtonAction();
    EXPECT_EQ(w.levels->myMoney, 20);
    EXPECT_FALSE(w.Shop(1).used);
    EXPECT_EQ(w.Player()->movementSpeed, 1.5f);
}

TEST(MoneyTest, CollectAndDropSoundsOverlapRatherThanCutEachOtherOff) {
    GameWorld w;
    w.Start();
    w.levels->PlayCollect();
    w.engine.RunFrame();
    w.levels->PlayDrop();
    w.levels->PlayCollect();
    w.engine.RunFrame();
    auto* backend = w.engine.FindSystem<AudioSystem>()->recording();
    // Must hold before the entries are indexed below.
    ASSERT_EQ(backend->requests.size(), 3u);
    EXPECT_EQ(backend->requests[0].clip->name, "collect");
    EXPECT_EQ(backend->requests[1].clip->name, "drop");
    EXPECT_TRUE(backend->requests[2].oneShot);
    EXPECT_EQ(backend->mixer.voiceCount(), 3u) << "all three still sounding";
}

}  // namespace
}  // namespace stackyard
