#include <gmock/gmock.h>

#include "game/carriers/CarriedStack.h"
#include "game/carriers/EnemyDisplay.h"
#include "platform/audio/RecordingAudioBackend.h"
#include "tests/game/GameWorld.h"
#include "tests/game/LevelParts.h"
#include "tests/platform/scene/FieldAccess.h"

namespace stackyard {
namespace {

using testing::AddGate;
using testing::AddSlots;
using testing::Carry;
using testing::GameWorld;
using testing::Piece;
using Event = MemoryAnalytics::Event;

// A running level with the player holding one gate, its pieces already hidden,
// and six free stack slots on the player.
struct DeliveryWorld {
    explicit DeliveryWorld(const std::vector<Piece>& pieces, float wallOpenCount = 1.0f,
                           bool paint = false) {
        SceneObject& body = w.playerTemplate.root();
        AddSlots(body, *body.FindComponent<PlayerDisplay>(), 6);
        AddGate(w.levelA.root(), pieces, paint);
        LevelManager& levels = *w.sceneTemplate.root().FindInTree<LevelManager>(true);
        levels.wallOpenCount = wallOpenCount;
        levels.houseColorList = {Color::White(), {0, 1, 0, 1}, {0, 0, 1, 1}};
        w.Start();
        w.engine.RunSeconds(0.25);
        w.canvas->TapToPlayButtonClick();
        player = w.Player();
        gate = player->myGate.Get();
        if (!gate) {
            throw std::runtime_error("the player holds no gate");
        }
    }
    void Carry(const std::vector<int>& kinds) { testing::Carry(*player, kinds, Looks()); }
    const std::vector<AssetRef<Material>>& Looks() { return w.levels->materialList; }
    Collider& Volume() { return *gate->FindComponent<Collider>(); }
    void Enter() { player->OnOverlapBegin(Volume()); }
    void Leave() { player->OnOverlapEnd(Volume()); }
    // Enters, stays until the delivery has ended, and walks out again.
    void Deliver() {
        Enter();
        w.engine.RunSeconds(0.5);
        Leave();
    }
    SceneObject& PieceAt(size_t i) { return *gate->pieceList[i]; }
    std::vector<bool> Filled() {
        std::vector<bool> active;
        for (const auto& piece : gate->pieceList) {
            active.push_back(piece->activeFlag());
        }
        return active;
    }
    int FilledCount() {
        const auto filled = Filled();
        return static_cast<int>(std::count(filled.begin(), filled.end(), true));
    }
    int Carried() { return CarriedStack::OccupiedCount(player->myCollectPos); }
    float Bar() { return w.canvas->playerFillImage->fillFraction; }
    int Money() { return w.engine.store->GetInt("Money"); }
    size_t Sounds() { return w.engine.FindSystem<AudioSystem>()->recording()->requests.size(); }
    bool Won() {
        const auto events = w.Events();
        return std::count(events.begin(), events.end(),
                          Event{ProgressionStatus::Complete, "Complate The Game"}) == 1;
    }
    float Speed() { return player->FindComponent<Animator>()->GetFloat("yDir"); }

    GameWorld w;
    PlayerDisplay* player = nullptr;
    GateDisplay* gate = nullptr;
};

using Filled = std::vector<bool>;

TEST(GateDeliveryTest, ThreeMatchingBricksGrowInAStepApartAndMoveTheBarEachTime) {
    DeliveryWorld d({{kBrick, 0}, {kBrick, 1}, {kBrick, 2}, {kWood, 3}});
    d.Carry({kBrick, kBrick, kBrick});
    const size_t sounds = d.Sounds();
    d.Enter();
    EXPECT_TRUE(d.gate->opening);
    EXPECT_EQ(d.Filled(), (Filled{true, false, false, false}));  // the first step runs at once
    EXPECT_EQ(d.PieceAt(0).transform.localScale(), glm::vec3(0.0f));
    EXPECT_EQ(d.Carried(), 2);

    // Frames at which each piece appears: 0.05 s (three frames) apart.
    std::vector<int> frames = {0};
    for (int frame = 1; frame <= 12; ++frame) {
        const int before = d.FilledCount();
        d.w.engine.RunFrame();
        if (d.FilledCount() > before) {
            frames.push_back(frame);
        }
    }
    EXPECT_EQ(frames, (std::vector<int>{0, 3, 6}));
    EXPECT_EQ(d.Filled(), (Filled{true, true, true, false}));
    EXPECT_FALSE(d.gate->opening);
    EXPECT_EQ(d.Carried(), 0);
    EXPECT_EQ(d.Sounds() - sounds, 3u);
    EXPECT_FLOAT_EQ(d.gate->openingValue, 0.75f);
    EXPECT_EQ(d.PieceAt(2).FindComponent<Renderer>()->assetMaterial, d.Looks()[kBrick]);
    d.w.engine.RunSeconds(0.3);  // boingDuration
    EXPECT_EQ(d.PieceAt(2).transform.localScale(), glm::vec3(1.0f));
    d.w.engine.RunSeconds(0.5);
    EXPECT_FLOAT_EQ(d.Bar(), 0.75f) << "settled on the share built";
    EXPECT_EQ(d.gate->myBrickText->text, "3/3");
    EXPECT_FALSE(d.gate->arrowList[0]->activeFlag());
    EXPECT_TRUE(d.gate->arrowList[2]->activeFlag());
    EXPECT_EQ(d.Money(), 0);
}

// The bar shows the share of the house built once it has eased there (it
// used to creep a tenth of the way a piece: 23 % with 8 of 12 built), also
// after walking out mid-delivery, and it is full on the last piece.
TEST(GateDeliveryTest, TheBarSettlesOnTheShareOfTheHouseBuiltAndIsFullOnTheLastPiece) {
    DeliveryWorld d(std::vector<Piece>(12, Piece{kBrick, 0}));
    const auto settle = [&] { d.w.engine.RunSeconds(0.6); };
    d.Carry(std::vector<int>(6, kBrick));
    d.Deliver();
    settle();
    EXPECT_FLOAT_EQ(d.Bar(), 0.5f);
    // Out during the wait: one more item goes, its piece stays hidden, not counted.
    d.Carry({kBrick, kBrick, kBrick});
    d.Enter();
    d.Leave();
    d.w.engine.RunFrame();
    settle();
    EXPECT_EQ(d.FilledCount(), 7);
    EXPECT_FLOAT_EQ(d.Bar(), 7.0f / 12.0f);
    d.Enter();  // only closes the open delivery
    d.Leave();
    d.Enter();
    d.w.engine.RunSeconds(0.5);
    d.Leave();
    settle();
    EXPECT_EQ(d.FilledCount(), 8);
    EXPECT_FLOAT_EQ(d.Bar(), 8.0f / 12.0f);
    d.Carry(std::vector<int>(4, kBrick));
    d.Deliver();
    EXPECT_TRUE(d.Won());
    EXPECT_EQ(d.Bar(), 1.0f);
    settle();
    EXPECT_EQ(d.Bar(), 1.0f);
}

TEST(GateDeliveryTest, AMisfitIsUsedUpForTenCoinsAndTheSamePieceWaitsForTheNextItem) {
    DeliveryWorld d({{kBrick, 0}, {kWood, 1}});
    d.Carry({kBrick, kWood});  // wood on top
    d.Enter();
    EXPECT_EQ(d.Filled(), (Filled{false, false}));
    EXPECT_EQ(d.Money(), 10);
    EXPECT_EQ(d.w.ActiveCoins(), 1);
    EXPECT_EQ(d.Carried(), 1);
    EXPECT_EQ(d.Bar(), 0.0f);
    d.w.engine.RunSeconds(0.06);
    EXPECT_EQ(d.Filled(), (Filled{true, false}));
    EXPECT_EQ(d.Money(), 10);
}

// A gate is found complete when a step begins; when the last step of a
// delivery places the last piece, the gate is looked at once more as the
// delivery ends, so a full house always ends the level at once.
TEST(GateDeliveryTest, TheDeliveryThatFillsTheGateWinsTheLevel) {
    struct Delivery {
        int items;
        Filled filled;
        bool won;
    };
    struct Case {
        const char* name;
        float wallOpenCount;
        std::vector<Delivery> deliveries;
    };
    const Case cases[] = {
        {"last item fills the last piece", 1.0f, {{2, {true, true}, true}}},
        // Extra steps reuse the item taken last, even from an emptied stack.
        {"a reused item fills the last piece",
         2.0f,
         {{1, {true, true, false, false}, false}, {1, {true, true, true, true}, true}}},
        {"a spare step finds the gate full",
         2.0f,
         {{1, {true, true, false}, false}, {1, {true, true, true}, true}}},
        {"a step to spare after the last piece", 1.05f, {{3, {true, true, true}, true}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<Piece> pieces(c.deliveries.front().filled.size(), Piece{kBrick, 0});
        DeliveryWorld d(pieces, c.wallOpenCount);
        d.player->FingerUp();
        for (size_t i = 0; i < c.deliveries.size(); ++i) {
            SCOPED_TRACE(i);
            const Delivery& delivery = c.deliveries[i];
            d.Carry(std::vector<int>(static_cast<size_t>(delivery.items), kBrick));
            d.player->FindComponent<AnimatorDisplay>()->ForwardMovement(1.5f);
            d.Deliver();
            EXPECT_EQ(d.Filled(), delivery.filled);
            EXPECT_EQ(d.Won(), delivery.won);
            EXPECT_EQ(d.Bar() == 1.0f, delivery.won);
            EXPECT_EQ(d.Speed(), delivery.won ? 0.0f : 1.5f);
            EXPECT_FALSE(d.gate->opening);
        }
        EXPECT_FALSE(d.w.game->isGameRunning);
        EXPECT_EQ(d.Money(), 0);
        const auto events = d.w.Events();
        EXPECT_EQ(std::count(events.begin(), events.end(),
                             Event{ProgressionStatus::Complete, "Complate The Game"}),
                  1);
    }
}

// Walking out costs the item the next step takes; walking back in delivers
// the rest at once, whether the delivery had noticed the carrier leave or not.
TEST(GateDeliveryTest, WalkingOutBetweenStepsCostsOneItemAndWalkingBackInDeliversTheRest) {
    for (bool backBeforeTheStep : {false, true}) {
        SCOPED_TRACE(backBeforeTheStep);
        DeliveryWorld d({{kBrick, 0}, {kBrick, 1}, {kBrick, 2}, {kBrick, 3}});
        d.Carry({kBrick, kBrick, kBrick});
        d.Enter();
        d.w.engine.RunFrame();
        d.Leave();  // during the wait after the first piece
        if (backBeforeTheStep) {
            d.Enter();  // the delivery under way has not looked yet: this entry takes over
            EXPECT_EQ(d.Carried(), 1);
            d.w.engine.RunSeconds(0.5);
            d.Leave();
            EXPECT_EQ(d.Filled(), (Filled{true, true, true, false}));
            EXPECT_EQ(d.Carried(), 0);
            EXPECT_FALSE(d.gate->opening);
            continue;
        }
        d.w.engine.RunSeconds(0.2);
        // The second step still took a brick for piece 1, then stopped with it
        // hidden, its grow tween running on.
        EXPECT_EQ(d.Filled(), (Filled{true, false, false, false}));
        EXPECT_GT(d.PieceAt(1).transform.localScale().x, 0.5f);
        EXPECT_EQ(d.Carried(), 1);
        EXPECT_FLOAT_EQ(d.gate->openingValue, 0.5f);
        EXPECT_FALSE(d.gate->opening);

        d.Deliver();
        EXPECT_EQ(d.Filled(), (Filled{true, true, false, false}));
        EXPECT_EQ(d.Carried(), 0);
        EXPECT_FLOAT_EQ(d.gate->openingValue, 0.75f);  // raised again for piece 1
        EXPECT_FALSE(d.gate->opening);
    }
}

// Out and back in while the piece still grows: placed again, it grows from
// zero to the scale it was authored with, not to the one it had reached.
TEST(GateDeliveryTest, APieceMatchedAgainWhileGrowingEndsAtItsAuthoredScale) {
    DeliveryWorld d({{kBrick, 0}, {kBrick, 1}});
    const glm::vec3 authored{1.5f, 2.0f, 0.5f};
    d.PieceAt(1).transform.SetLocalScale(authored);
    d.Carry({kBrick, kBrick, kBrick});
    d.Enter();
    d.w.engine.RunFrame();
    d.Leave();
    d.w.engine.RunSeconds(0.1);  // the second step took piece 1 and found the carrier gone
    const glm::vec3 midway = d.PieceAt(1).transform.localScale();
    EXPECT_GT(midway.y, 0.0f);
    EXPECT_LT(midway.y, authored.y);
    d.Enter();  // places piece 1 again, well within boingDuration
    d.w.engine.RunSeconds(0.5);
    d.Leave();
    EXPECT_EQ(d.Filled(), (Filled{true, true}));
    EXPECT_EQ(d.PieceAt(1).transform.localScale(), authored);
    EXPECT_EQ(FieldOf<glm::vec3>(*d.gate, "startScale"), authored);
}

TEST(GateDeliveryTest, AnEmptyHandedEntryOpensAndClosesAtOnceAndDoesNothingElse) {
    DeliveryWorld d({{kBrick, 0}});
    const size_t sounds = d.Sounds();
    d.Enter();
    EXPECT_TRUE(d.player->inside);
    EXPECT_FALSE(d.gate->opening);
    d.w.engine.RunSeconds(0.2);
    EXPECT_EQ(d.Filled(), (Filled{false}));
    EXPECT_EQ(d.Money(), 0);
    EXPECT_EQ(d.Sounds(), sounds);
    EXPECT_EQ(d.Bar(), 0.0f);
    EXPECT_TRUE(d.w.game->isGameRunning);
}

TEST(GateDeliveryTest, AnOpponentFillingItsGateLosesTheLevelUnlessItIsDecided) {
    for (bool decidedBefore : {false, true}) {
        SCOPED_TRACE(decidedBefore);
        DeliveryWorld d({{kBrick, 0}});
        SceneObject& body = d.w.engine.scene.CreateObject("Opponent");
        body.SetActiveFlag(false);
        auto& enemy = body.AttachComponent<EnemyDisplay>();
        enemy.myIndex = 7;  // no gate of its own to adopt
        AddSlots(body, enemy, 3);
        body.SetActiveFlag(true);
        SceneObject& site = d.w.engine.scene.CreateObject("OpponentSite");
        site.SetActiveFlag(false);
        GateDisplay& gate = AddGate(site, {{kBrick, 0}}, false, 7);
        site.SetActiveFlag(true);
        d.w.engine.RunSeconds(0.25);
        testing::Carry(enemy, {kBrick, kBrick}, d.Looks());
        if (decidedBefore) {
            d.w.game->LevelComplete();
        }
        enemy.inside = true;
        enemy.StartRoutine(gate.OpenRoad(2, &enemy));
        d.w.engine.RunSeconds(0.2);
        EXPECT_TRUE(gate.pieceList[0]->activeFlag());
        const auto events = d.w.Events();
        const Event outcome = decidedBefore
                                  ? Event{ProgressionStatus::Complete, "Complate The Game"}
                                  : Event{ProgressionStatus::Fail, "Fail The Game"};
        EXPECT_EQ(events.back(), outcome);
        EXPECT_EQ(d.Bar(), 0.0f);
        EXPECT_EQ(gate.openingValue, 0.0f);
        EXPECT_EQ(d.Money(), 0);
        EXPECT_EQ(CarriedStack::OccupiedCount(enemy.myCollectPos), 1);
    }
}

// The same for an opponent, which fetches nothing for a full gate: without the
// look as its delivery ends, a delivery of exactly the items left would leave
// its gate full and the level running for ever (the "Two Floors" stall).
TEST(GateDeliveryTest, AnOpponentsDeliveryThatFillsItsGateWithItsLastItemFailsTheLevel) {
    for (int carried : {2, 3}) {  // bricks for a gate of two: exactly enough, one to spare
        SCOPED_TRACE(carried);
        DeliveryWorld d({{kBrick, 0}});
        SceneObject& body = d.w.engine.scene.CreateObject("Opponent");
        body.SetActiveFlag(false);
        auto& enemy = body.AttachComponent<EnemyDisplay>();
        enemy.myIndex = 7;  // no gate of its own to adopt
        AddSlots(body, enemy, 3);
        body.SetActiveFlag(true);
        SceneObject& site = d.w.engine.scene.CreateObject("OpponentSite");
        site.SetActiveFlag(false);
        GateDisplay& gate = AddGate(site, {{kBrick, 0}, {kBrick, 1}}, false, 7);
        site.SetActiveFlag(true);
        d.w.engine.RunSeconds(0.25);
        testing::Carry(enemy, std::vector<int>(static_cast<size_t>(carried), kBrick), d.Looks());
        enemy.inside = true;
        enemy.StartRoutine(gate.OpenRoad(carried, &enemy));
        d.w.engine.RunSeconds(0.5);
        EXPECT_TRUE(gate.pieceList[1]->activeFlag());
        EXPECT_FALSE(gate.opening);
        EXPECT_EQ(CarriedStack::OccupiedCount(enemy.myCollectPos), carried - 2);
        EXPECT_FALSE(d.w.game->isGameRunning);
        const auto events = d.w.Events();
        EXPECT_EQ(std::count(events.begin(), events.end(),
                             Event{ProgressionStatus::Fail, "Fail The Game"}),
                  1);
    }
}

// An opponent beside the player's, holding a gate of its own (index 7) made
// from `pieces`, with three free slots.
struct Opponent {
    Opponent(DeliveryWorld& d, const std::vector<Piece>& pieces, bool paint = false) {
        SceneObject& body = d.w.engine.scene.CreateObject("Opponent");
        body.SetActiveFlag(false);
        enemy = &body.AttachComponent<EnemyDisplay>();
        enemy->myIndex = 7;
        AddSlots(body, *enemy, 3);
        body.SetActiveFlag(true);
        SceneObject& site = d.w.engine.scene.CreateObject("OpponentSite");
        site.SetActiveFlag(false);
        gate = &AddGate(site, pieces, paint, 7);
        site.SetActiveFlag(true);
        d.w.engine.RunSeconds(0.25);
    }
    EnemyDisplay* enemy = nullptr;
    GateDisplay* gate = nullptr;
};

// A dead heat, the player's house and a rival's found full in the same
// frame, goes to the player, whichever delivery steps first; a rival a frame
// ahead still wins.
TEST(GateDeliveryTest, ADeadHeatGoesToThePlayerAndARivalAFrameAheadWins) {
    for (int rivalAhead : {0, 1}) {  // frames by which the rival's delivery starts first
        SCOPED_TRACE(rivalAhead);
        DeliveryWorld d({{kBrick, 0}});
        Opponent rival(d, {{kBrick, 0}});
        testing::Carry(*rival.enemy, {kBrick, kBrick}, d.Looks());
        d.Carry({kBrick, kBrick});
        // Each fills its one piece at once and finds its house full a step later.
        rival.enemy->inside = true;
        rival.enemy->StartRoutine(rival.gate->OpenRoad(2, rival.enemy));
        d.w.engine.RunFrames(rivalAhead);
        d.Enter();
        d.w.engine.RunSeconds(0.2);
        EXPECT_TRUE(rival.gate->pieceList[0]->activeFlag());
        EXPECT_TRUE(d.gate->pieceList[0]->activeFlag());
        EXPECT_FALSE(d.w.game->isGameRunning);
        const auto events = d.w.Events();
        ASSERT_EQ(events.size(), 2u);  // the start, then one outcome
        const Event won{ProgressionStatus::Complete, "Complate The Game"};
        const Event lost{ProgressionStatus::Fail, "Fail The Game"};
        EXPECT_EQ(events.back(), rivalAhead == 0 ? won : lost);
    }
}

// The step that paints a house's last piece may be the one in which its
// carrier walks out: the house is full, so the level is decided then, for
// the player as for an opponent (which would otherwise idle, the level
// running for ever).
TEST(GateDeliveryTest, APaintHouseFinishedAsItsCarrierWalksOutDecidesTheLevel) {
    for (bool byPlayer : {true, false}) {
        SCOPED_TRACE(byPlayer);
        const std::vector<Piece> pieces{{0, 0, 2}, {0, 1, 2}};
        DeliveryWorld d(pieces, 1.0f, true);
        Opponent rival(d, pieces, true);
        auto carryPaint = [&](std::vector<Ref<PropTyper>>& list) {
            for (int i = 0; i < 2; ++i) {
                SceneObject& prop = d.w.engine.scene.CreateObject("Paint");
                prop.SetActiveFlag(false);
                auto& paint = prop.AttachComponent<PropTyper>();
                paint.colorIndex = 2;
                list.emplace_back(paint);
            }
        };
        GateDisplay* gate = byPlayer ? d.gate : rival.gate;
        if (byPlayer) {
            carryPaint(d.player->paintTypeList);
            d.player->paintFillValue = 2.0f;  // two units: two steps
            d.Enter();
        } else {
            carryPaint(rival.enemy->paintTypeList);
            rival.enemy->paintFillValue = 2;
            rival.enemy->inside = true;
            rival.enemy->StartRoutine(gate->OpenRoad(2, rival.enemy));
        }
        d.w.engine.RunFrame();
        // Out during the wait: the second step paints the last piece and ends.
        if (byPlayer) {
            d.Leave();
        } else {
            rival.enemy->inside = false;
        }
        d.w.engine.RunSeconds(0.2);
        for (const auto& piece : gate->pieceList) {
            EXPECT_TRUE(piece->FindComponent<PropTyper>()->painted);
        }
        EXPECT_FALSE(gate->opening);
        EXPECT_FALSE(d.w.game->isGameRunning) << "a full house left the level undecided";
        const auto events = d.w.Events();
        ASSERT_FALSE(events.empty());
        const Event won{ProgressionStatus::Complete, "Complate The Game"};
        const Event lost{ProgressionStatus::Fail, "Fail The Game"};
        EXPECT_EQ(events.back(), byPlayer ? won : lost);
        EXPECT_EQ(d.Bar() == 1.0f, byPlayer);
    }
}

TEST(GateDeliveryTest, PaintOfTheNeededColourPaintsThePieceAndOtherPaintPaysCoins) {
    struct Case {
        const char* name;
        std::vector<Piece> pieces;
        int carried;
        bool painted, won;
        int money;
    };
    const Case cases[] = {
        {"matching", {{0, 0, 2}, {0, 1, 1}}, 2, true, false, 0},
        {"other colour", {{0, 0, 2}, {0, 1, 1}}, 1, false, false, 10},
        {"last piece", {{0, 0, 2}}, 2, true, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DeliveryWorld d(c.pieces, 1.0f, true);
        ASSERT_TRUE(d.player->paint);
        SceneObject& prop = d.w.engine.scene.CreateObject("Paint");
        prop.SetActiveFlag(false);
        auto& paint = prop.AttachComponent<PropTyper>();
        paint.colorIndex = c.carried;
        d.player->paintTypeList.emplace_back(paint);
        d.player->paintFillValue = 1.0f;  // one unit: a single step
        d.Enter();
        EXPECT_EQ(d.gate->pieceList[0]->FindComponent<PropTyper>()->painted, c.painted);
        EXPECT_EQ(d.Money(), c.money);
        EXPECT_TRUE(d.player->paintTypeList.empty());
        EXPECT_FALSE(d.Won());  // a paint gate is found complete after the step's wait
        d.w.engine.RunSeconds(0.06);
        EXPECT_EQ(d.Won(), c.won);
        EXPECT_EQ(d.Bar() == 1.0f, c.won);
        d.w.engine.RunSeconds(0.6);
        EXPECT_FLOAT_EQ(d.Bar(), c.won       ? 1.0f
                                 : c.painted ? 1.0f / static_cast<float>(c.pieces.size())
                                             : 0.0f);
        EXPECT_EQ(d.gate->myBrickText->text,
                  std::string(c.painted ? "1/" : "0/") + std::to_string(c.pieces.size()));
        EXPECT_FALSE(d.gate->opening);
    }
}

}  // namespace
}  // namespace stackyard
