// The content tree the game ships (content/): it loads without a single error,
// every level can be raced by every carrier, the authored buttons switch the
// panels as a person expects, and the autopilot plays every level to an outcome.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "app/runtime/GameSession.h"
#include "app/sim/Simulator.h"
#include "game/carriers/EnemyDisplay.h"
#include "game/carriers/PlayerDisplay.h"
#include "game/events/GameManager.h"
#include "game/flow/LevelManager.h"
#include "game/gates/GateDisplay.h"
#include "game/materials/ZoneDisplay.h"
#include "game/ui/CanvasManager.h"
#include "platform/navigation/NavBlocker.h"
#include "platform/physics/BoxVolume.h"
#include "platform/physics/Collider.h"
#include "platform/render/ModelRenderer.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Template.h"
#include "platform/store/MemoryStore.h"
#include "platform/store/SqliteStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiBox.h"
#include "platform/ui/UiSystem.h"
#include "tests/platform/TempDir.h"

namespace stackyard::app {
namespace {

// Climbs two folders up from the fixtures path that the build passes in, so the tests read the
// real content tree rather than a copy kept for testing.
const std::filesystem::path kContent =
    std::filesystem::path(STACKYARD_FIXTURES) / ".." / ".." / "content";

// Opens a session on the shipped content with an in-memory store, so progress saved during a test
// never reaches the disk. Each load error is recorded as a test failure. The result may be null,
// so callers assert it before use.
std::unique_ptr<GameSession> OpenShipped(int level = 0) {
    SessionOptions options;
    options.contentDir = kContent;
    auto store = std::make_unique<MemoryStore>();
    // The level number has to be in the store before the store is moved into the options, because
    // the session owns it from then on.
    store->SetInt("Level", level);
    options.store = std::move(store);
    std::vector<std::string> errors;
    auto session = GameSession::Open(std::move(options), errors);
    for (const std::string& error : errors) {
        // A non-fatal failure, so one run lists every load error, and an error fails the test even
        // when a session still comes back.
        ADD_FAILURE() << error;
    }
    return session;
}

// The level templates in the order the level manager cycles through them.
std::vector<const SceneObject*> LevelTemplates(const GameSession& session) {
    std::vector<const SceneObject*> levels;
    const auto* manager = session.content().scene().root().FindInTree<LevelManager>(true);
    // With no level manager in the scene the list stays empty; the first test's minimum of eight
    // levels catches that.
    if (manager) {
        for (const Ref<SceneObject>& level : manager->levelPrefabsList) {
            levels.push_back(level.Get());
        }
    }
    return levels;
}

// Which carrier indices the level's spawn brings, read from the carrier templates.
std::vector<int> CarrierIndices(const GameSession& session) {
    std::vector<int> indices;
    const auto* manager = session.content().scene().root().FindInTree<LevelManager>(true);
    for (const Ref<SceneObject>& carrier : manager->personPrefabList) {
        // A template is asked for a player first and for an opponent only if it has none. One with
        // neither adds no index, which shows up as a wrong count in the caller.
        if (const auto* player = carrier->FindInTree<PlayerDisplay>(true)) {
            indices.push_back(player->myIndex);
        } else if (const auto* enemy = carrier->FindInTree<EnemyDisplay>(true)) {
            indices.push_back(enemy->myIndex);
        }
    }
    return indices;
}

// Tells whether a world point lies in the gate's trigger box. A gate without a box, or with one
// that is not a trigger, counts as not containing the point.
bool InsideVolume(const SceneObject& gate, const glm::vec3& world) {
    const auto* volume = gate.FindComponent<BoxVolume>();
    if (!volume || !volume->isTrigger()) {
        return false;
    }
    // In the gate's local space the box is aligned to the axes however the gate is turned or
    // scaled, so one comparison per axis is enough. With a size of 2 the half is 1: an offset of
    // 1.0 from the centre is still inside, 1.1 is not.
    const glm::vec3 local = gate.transform.PointToLocal(world) - volume->center();
    const glm::vec3 half = volume->size() * 0.5f;
    return glm::all(glm::lessThanEqual(glm::abs(local), half));
}

// Goes through every pairing of level and carrier and counts the matching sites, so a failure
// names both the level and the carrier index.
TEST(ShippedContent, EveryLevelGivesEachCarrierOneSiteItCanDeliverTo) {
    auto session = OpenShipped();
    ASSERT_TRUE(session);
    const std::vector<int> carriers = CarrierIndices(*session);
    // The count is fixed first because an empty list would let the loops below pass without
    // checking a site.
    ASSERT_EQ(carriers.size(), 3u);
    const std::vector<const SceneObject*> levels = LevelTemplates(*session);
    ASSERT_GE(levels.size(), 8u);
    for (const SceneObject* level : levels) {
        ASSERT_TRUE(level);
        for (int index : carriers) {
            int sites = 0;
            for (const GateDisplay* gate : level->FindAllInTree<GateDisplay>(true)) {
                // Only gates on floor 0 count as sites; a gate with the same index on another
                // floor is passed over and doesn't disturb the count of one.
                if (gate->myIndex != index || gate->myFloor != 0) {
                    continue;
                }
                ++sites;
                EXPECT_EQ(gate->sceneObject().tag, "Gate") << level->name;
                // An opponent only delivers once walking to the stand point takes
                // it into the volume.
                const SceneObject* stand = gate->myPersonPos.Get();
                ASSERT_TRUE(stand) << level->name;
                EXPECT_TRUE(InsideVolume(gate->sceneObject(), stand->transform.position()))
                    << level->name << ": the stand point of site " << index
                    << " is outside its volume";
            }
            EXPECT_EQ(sites, 1) << level->name << ": sites for carrier " << index;
        }
    }
}

// For each level, first gathers what its zones hand out, then looks up every piece of every gate
// in that supply.
TEST(ShippedContent, EveryPieceCanBeSuppliedOnItsLevel) {
    auto session = OpenShipped();
    ASSERT_TRUE(session);
    const auto* manager = session->content().scene().root().FindInTree<LevelManager>(true);
    bool paintLevels = false;
    for (const SceneObject* level : LevelTemplates(*session)) {
        // Colours and materials are kept in separate sets because both are plain integers: in one
        // set a paint colour could pass for a material with the same number.
        std::set<int> kinds, colours;
        for (const ZoneDisplay* zone : level->FindAllInTree<ZoneDisplay>(true)) {
            // The material flags take precedence over the zone's index. Only a zone with none of
            // them set falls back to its index, which is how a paint zone comes out as kPaint.
            const int kind = zone->wood    ? kWood
                             : zone->metal ? kMetal
                             : zone->brick ? kBrick
                                           : zone->myIndex;
            (kind == kPaint ? colours : kinds).insert(kind == kPaint ? zone->colorIndex : kind);
        }
        for (const GateDisplay* gate : level->FindAllInTree<GateDisplay>(true)) {
            // Stays true once any gate on any level is a paint gate.
            paintLevels = paintLevels || gate->paint;
            for (const Ref<SceneObject>& piece : gate->pieceList) {
                const auto* typing = piece->FindComponent<PropTyper>();
                ASSERT_TRUE(typing);
                // On a paint gate only the piece's colour decides the supply; its material flags
                // are not looked at.
                if (gate->paint) {
                    EXPECT_TRUE(colours.count(typing->colorIndex))
                        << level->name << ": no paint zone of colour " << typing->colorIndex;
                    EXPECT_LT(typing->colorIndex, static_cast<int>(manager->houseColorList.size()));
                } else {
                    // A piece with no material flag gets -1, so the message tells it apart from a
                    // piece whose material merely has no zone.
                    const int kind = typing->wood    ? kWood
                                     : typing->metal ? kMetal
                                     : typing->brick ? kBrick
                                                     : -1;
                    EXPECT_TRUE(kinds.count(kind)) << level->name << ": no zone for " << piece->name
                                                   << " (kind " << kind << ")";
                }
            }
        }
    }
    // Without a single paint gate the colour checks above would never run and the test would still
    // pass.
    EXPECT_TRUE(paintLevels);
}

// A house is built of pieces that look like what they are made of: every piece
// of one kind draws the same part of a model, each kind its own part.
TEST(ShippedContent, EveryPieceIsDrawnAsThePartOfItsKind) {
    // Works in two directions: the map holds each kind to one part across all levels, and the set
    // at the end shows that no two kinds use the same part.
    auto session = OpenShipped();
    ASSERT_TRUE(session);
    std::map<int, std::string> partOfKind;
    for (const SceneObject* level : LevelTemplates(*session)) {
        for (const GateDisplay* gate : level->FindAllInTree<GateDisplay>(true)) {
            for (const Ref<SceneObject>& piece : gate->pieceList) {
                const auto* typing = piece->FindComponent<PropTyper>();
                const auto* look = piece->FindComponent<ModelRenderer>();
                ASSERT_TRUE(typing && look) << level->name << ": " << piece->name;
                // Paint is decided by the gate and goes before the piece's own flags. A piece that
                // is neither wood nor metal is taken as brick.
                const int kind = gate->paint     ? kPaint
                                 : typing->wood  ? kWood
                                 : typing->metal ? kMetal
                                                 : kBrick;
                // The model is loaded before the part is searched for among its nodes.
                ASSERT_TRUE(look->model && look->model->EnsureLoaded());
                EXPECT_GE(look->model->FindNode(look->part), 0) << look->part;
                // Only the first piece of a kind stores its part; emplace leaves an existing entry
                // alone. If the first wood piece draws one part and a later one another, the map
                // keeps the first and the comparison below fails.
                const auto [known, added] = partOfKind.emplace(kind, look->part);
                EXPECT_EQ(known->second, look->part)
                    << level->name << ": " << piece->name << " of kind " << kind;
            }
        }
    }
    std::set<std::string> parts;
    for (const auto& [kind, part] : partOfKind) {
        parts.insert(part);
    }
    EXPECT_EQ(partOfKind.size(), 4u) << "brick, metal, wood and paint houses";
    // Four kinds with only three distinct parts would mean that two materials look alike.
    EXPECT_EQ(parts.size(), partOfKind.size()) << "two kinds share a look";
}

// Trees, fences and the themes' props stand outside the yard's walls and are
// only drawn: nothing to bump into, nothing the navigation mesh goes round.
TEST(ShippedContent, SceneryStandsOutsideTheYardAndBlocksNothing) {
    auto session = OpenShipped();
    ASSERT_TRUE(session);
    for (const SceneObject* level : LevelTemplates(*session)) {
        const SceneObject* ground = nullptr;
        for (const auto& child : level->children()) {
            // Keeps the current value for children with other names, so the search ends with the
            // last direct child called Ground, or null if there is none.
            ground = child->name == "Ground" ? child.get() : ground;
        }
        ASSERT_TRUE(ground) << level->name;
        const glm::vec3 middle = ground->transform.localPosition();
        // The ground's scale is read as its full width and depth, so half of it reaches from the
        // middle to an edge. With a scale of 20 the edge is 10 away.
        const glm::vec3 half = ground->transform.localScale() * 0.5f;
        int scenery = 0;
        for (const auto& child : level->children()) {
            // Scenery is recognised by a model renderer on the direct child itself; children
            // without one are skipped.
            if (!child->FindComponent<ModelRenderer>()) {
                continue;
            }
            ++scenery;
            const glm::vec3 at = child->transform.localPosition() - middle;
            // Being past the edge on one axis is enough. With halves of 10 and 15, an offset of 12
            // in x and 0 in z is outside. Height plays no part.
            EXPECT_TRUE(std::abs(at.x) > half.x || std::abs(at.z) > half.z)
                << level->name << ": " << child->name << " stands in the yard";
            // The whole subtree is searched, so a collider on a nested part of a prop is found
            // too.
            EXPECT_TRUE(child->FindAllInTree<Collider>(true).empty()) << child->name;
            EXPECT_TRUE(child->FindAllInTree<NavBlocker>(true).empty()) << child->name;
            EXPECT_TRUE(child->tag.empty()) << child->name;
        }
        EXPECT_GT(scenery, 20) << level->name << ": a bare yard";
    }
}

// A fresh session played through its authored buttons, as a finger would.
class ShippedSession : public ::testing::Test {
protected:
    // Runs one frame before looking up the three managers that the tests drive. A failed assertion
    // here keeps the test body from running, so the tests use these pointers without checking them
    // again.
    void SetUp() override {
        session = OpenShipped();
        ASSERT_TRUE(session);
        engine().RunFrame();
        canvas = engine().scene.TheOne<CanvasManager>();
        game = engine().scene.TheOne<GameManager>();
        levels = engine().scene.TheOne<LevelManager>();
        ASSERT_TRUE(canvas && game && levels);
    }
    Engine& engine() { return session->engine(); }
    // An unset reference counts as not shown.
    bool Shown(const Ref<SceneObject>& panel) { return panel && panel->activeInTree(); }
    // Clicks the button component directly, without going through the pointer or a hit test. The
    // result is false when the widget or its button is missing or the click is not accepted.
    bool Press(const Ref<SceneObject>& widget) {
        Button* button = widget ? widget->FindComponent<Button>() : nullptr;
        return button && button->Click();
    }
    // Whether a finger on the widget's centre would press its button now.
    bool UnderFinger(const Ref<SceneObject>& widget) {
        // The hit test at the widget's centre must return this very button, so anything that takes
        // the tap in its place makes this false.
        const auto* ui = engine().FindSystem<UiSystem>();
        const auto* rect = widget ? widget->FindComponent<UiBox>() : nullptr;
        return ui && rect &&
               ui->HitTest(rect->screenRect().center()) == widget->FindComponent<Button>();
    }

    std::unique_ptr<GameSession> session;
    // These point into the scene of the session above and are valid only as long as it lives.
    CanvasManager* canvas = nullptr;
    GameManager* game = nullptr;
    LevelManager* levels = nullptr;
};

TEST_F(ShippedSession, TapToPlayHidesTheMenuAndShowsThePlayView) {
    EXPECT_TRUE(Shown(canvas->mainMenuRect));
    EXPECT_FALSE(Shown(canvas->inGameRect));
    ASSERT_TRUE(Press(canvas->tapToPlayButton));
    // 3, 2, 1, GO: nobody moves before GO.
    EXPECT_FALSE(game->isGameRunning);
    EXPECT_TRUE(canvas->countdownText->sceneObject().activeInTree());
    // Three counts of 0.79 s make 2.37 s; the extra 0.05 s gets safely past the change to GO, 2.42
    // s in all.
    engine().RunSeconds(3.0 * 0.79 + 0.05);
    EXPECT_TRUE(game->isGameRunning);
    EXPECT_EQ(canvas->countdownText->text, "GO");
    EXPECT_FALSE(Shown(canvas->mainMenuRect));
    EXPECT_FALSE(Shown(canvas->tutorialRect));
    EXPECT_TRUE(Shown(canvas->inGameRect));
    EXPECT_TRUE(Shown(canvas->handIcon));
    engine().RunSeconds(2.1);  // the hint only flashes up
    EXPECT_FALSE(Shown(canvas->handIcon));
}

// Plays a win and then a loss in the same session, so the second round also shows that the game
// can be started again from the menu.
TEST_F(ShippedSession, TheFinishPanelsButtonsCloseItAndGoOn) {
    struct Case {
        bool won;
        // How far the level number moves on, not the number itself.
        int levelAfter;
    } cases[] = {{true, 1}, {false, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.won ? "won" : "lost");
        // Read anew in each round because the win carries over: the first round goes from 0 to 1,
        // the second starts at 1 and stays there.
        const int before = levels->level;
        ASSERT_TRUE(Press(canvas->tapToPlayButton));
        engine().RunSeconds(2.5);  // the countdown
        // The outcome is forced, so the timings below count from a known moment.
        c.won ? game->LevelComplete() : game->LevelFail();
        // The deciding house is on show first, the panel after it.
        engine().RunSeconds(1.5);
        EXPECT_FALSE(Shown(canvas->finishRect));
        engine().RunSeconds(0.3);
        ASSERT_TRUE(Shown(canvas->finishRect));
        const Ref<SceneObject>& onward = c.won ? canvas->nextLevelButton : canvas->retryLevelButton;
        EXPECT_TRUE(Shown(onward));
        // Counted from the outcome, the button must not take a tap at 2.8 s and must take one by
        // 3.9 s.
        engine().RunSeconds(1.0);
        EXPECT_FALSE(UnderFinger(onward)) << "a tap during the fade skips the result";
        engine().RunSeconds(1.1);
        EXPECT_TRUE(UnderFinger(onward));
        ASSERT_TRUE(Press(onward));
        engine().RunFrame();
        EXPECT_FALSE(Shown(canvas->finishRect));
        EXPECT_TRUE(Shown(canvas->mainMenuRect));
        EXPECT_EQ(levels->level, before + c.levelAfter);
        // The same key that OpenShipped fills in, so the saved number has to keep step with the
        // one in play.
        EXPECT_EQ(engine().store->GetInt("Level"), before + c.levelAfter);
    }
}

TEST_F(ShippedSession, ACoinShownForARewardRetiresItself) {
    ASSERT_TRUE(Press(canvas->tapToPlayButton));
    engine().RunFrame();
    levels->CallMoney();
    // Counts the coins whose own active flag is set; an empty entry in the list counts as none.
    auto showing = [&] {
        int shown = 0;
        for (const Ref<SceneObject>& coin : levels->moneyList) {
            shown += coin && coin->activeFlag() ? 1 : 0;
        }
        return shown;
    };
    EXPECT_EQ(showing(), 1);
    engine().RunSeconds(2.1);
    EXPECT_EQ(showing(), 0);
}

// Every level, the autopilot playing from its first tap: someone's site fills
// (or the finish is reached) long before the simulator would give up.
TEST(ShippedContent, TheAutopilotPlaysEveryLevelToAnOutcome) {
    auto session = OpenShipped();
    ASSERT_TRUE(session);
    const int count = static_cast<int>(LevelTemplates(*session).size());
    // This session served only to count the levels and is closed before the simulators open their
    // own.
    session.reset();
    for (int level = 0; level < count; ++level) {
        SCOPED_TRACE("level number " + std::to_string(level));
        // A new folder for each level, so no progress carries over from the run before.
        test::TempDir data;
        // The store is a temporary that is destroyed at the end of this statement, so the level is
        // written and the store closed before the simulator opens.
        SqliteStore(data.Path() / "store.db", [](const std::string&) {}).SetInt("Level", level);
        SimOptions options;
        options.contentDir = kContent;
        options.dataDir = data.Path();
        options.levels = 1;
        // Twice the 150 s allowed below, so a slow level still ends with its real outcome and
        // fails on its time.
        options.levelTimeLimit = 300.0;
        std::vector<std::string> errors;
        auto sim = Simulator::Open(options, nullptr, errors);
        ASSERT_TRUE(sim) << (errors.empty() ? "" : errors.front());
        sim->RunToEnd();
        ASSERT_EQ(sim->results().size(), 1u);
        const LevelResult& result = sim->results().front();
        // Shows that the run took its level from the prepared store; otherwise every pass could
        // play the same level.
        EXPECT_EQ(result.levelNumber, level);
        EXPECT_TRUE(result.outcome == "complete" || result.outcome == "fail") << result.outcome;
        EXPECT_LE(result.seconds, 150.0);
    }
}

}  // namespace
}  // namespace stackyard::app
