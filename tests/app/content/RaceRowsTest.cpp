// The race rows beside the progress bar, on the shipped first level lost by a
// player who never moves: once the level is decided they hold the standings
// it was decided on, though a rival goes on unloading during the finish.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "app/runtime/GameSession.h"
#include "game/events/GameManager.h"
#include "game/ui/CanvasManager.h"
#include "game/ui/RaceProgress.h"
#include "game/view/GameView.h"
#include "platform/scene/Scene.h"
#include "platform/store/MemoryStore.h"
#include "platform/ui/Button.h"

namespace stackyard::app {
namespace {

const std::filesystem::path kContent =
    std::filesystem::path(STACKYARD_FIXTURES) / ".." / ".." / "content";

// The rivals' houses as "placed/total", in any order.
std::multiset<std::string> RivalCounts(Engine& engine) {
    std::multiset<std::string> counts;
    for (const GameView::Gate& gate : GameView(engine).gates()) {
        if (!gate.players) {
            counts.insert(std::to_string(gate.placed) + "/" + std::to_string(gate.total));
        }
    }
    return counts;
}

std::multiset<std::string> RowCounts(const RaceProgress& rows) {
    std::multiset<std::string> counts;
    for (size_t i = 0; i < rows.rivalRows.size(); ++i) {
        const SceneObject* row = rows.rivalRows[i].Get();
        if (row && row->activeFlag() && rows.rivalCounts[i]) {
            counts.insert(rows.rivalCounts[i]->text);
        }
    }
    return counts;
}

TEST(RaceRowsTest, AfterTheDecisionTheRowsKeepThePiecesPlacedWhenItWasDecided) {
    SessionOptions options;
    options.contentDir = kContent;
    options.store = std::make_unique<MemoryStore>();
    std::vector<std::string> errors;
    auto session = GameSession::Open(std::move(options), errors);
    ASSERT_TRUE(session) << (errors.empty() ? "" : errors.front());
    Engine& engine = session->engine();
    engine.RunFrame();
    auto* canvas = engine.scene.TheOne<CanvasManager>();
    auto* game = engine.scene.TheOne<GameManager>();
    const std::vector<RaceProgress*> found = engine.scene.FindComponents<RaceProgress>(true);
    ASSERT_TRUE(canvas && game && found.size() == 1);
    const RaceProgress* rows = found.front();
    Button* play =
        canvas->tapToPlayButton ? canvas->tapToPlayButton->FindComponent<Button>() : nullptr;
    ASSERT_TRUE(play && play->Click());
    bool started = false;
    for (int frame = 0; frame < 60 * 150 && (!started || game->isGameRunning); ++frame) {
        engine.RunFrame();
        started = started || game->isGameRunning;
    }
    ASSERT_TRUE(started && !game->isGameRunning) << "a rival never finished its house";
    const std::multiset<std::string> decided = RivalCounts(engine);
    EXPECT_EQ(RowCounts(*rows), decided);
    engine.RunSeconds(1.2);  // the finished house on show, the rows still up
    ASSERT_NE(RivalCounts(engine), decided) << "no rival built on after the decision";
    EXPECT_EQ(RowCounts(*rows), decided);
}

}  // namespace
}  // namespace stackyard::app
