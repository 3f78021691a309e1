#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

#include "app/sim/TraceWriter.h"
#include "platform/scene/Engine.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/FadeGroup.h"
#include "platform/ui/RichText.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiBox.h"

namespace stackyard::app {
namespace {

using ::testing::ElementsAre;

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

// A canvas with a menu panel holding a label, and a finish panel faded out.
struct TracedScene {
    TracedScene() {
        SceneObject& canvas = engine.scene.CreateObject("Canvas");
        canvas.AttachComponent<UiBox>();
        canvas.AttachComponent<Canvas>();
        SceneObject& menu = engine.scene.CreateObject("Menu", &canvas);
        menu.AttachComponent<UiBox>();
        SceneObject& levelLabel = engine.scene.CreateObject("Level", &menu);
        levelLabel.AttachComponent<UiBox>();
        label = &levelLabel.AttachComponent<Text>();
        label->text = "Level 1";
        SceneObject& finishObject = engine.scene.CreateObject("Finish", &canvas);
        finishObject.AttachComponent<UiBox>();
        finish = &finishObject.AttachComponent<FadeGroup>();
        finish->alpha = 0.0f;
        trace.Attach(engine);
    }
    void Frame() {
        engine.RunFrame();
        trace.Poll();
    }

    Engine engine;
    std::ostringstream out;
    TraceWriter trace{out};
    Text* label = nullptr;
    FadeGroup* finish = nullptr;
};

TEST(TraceWriter, WritesWhatAPlayerWouldSeeAsItHappens) {
    TracedScene s;
    s.Frame();
    s.engine.log.Debug("Start \"Game\"");
    s.engine.store->SetInt("Level", 2);
    s.engine.analytics->ProgressionEvent(ProgressionStatus::Complete, "Complate The Game");
    s.label->text = "Level 3";
    s.finish->alpha = 0.5f;
    s.Frame();
    s.finish->sceneObject().parent()->GetChild(0)->SetActiveFlag(false);  // the menu goes
    s.Frame();
    s.Frame();  // nothing changed: nothing written
    EXPECT_THAT(
        Lines(s.out.str()),
        ElementsAre(
            R"({"frame":1,"t":0.017,"type":"panel","object":"Canvas/Menu","shown":true})",
            R"({"frame":1,"t":0.017,"type":"label","object":"Canvas/Menu/Level","text":"Level 1"})",
            R"({"frame":1,"t":0.017,"type":"log","line":"Start \"Game\""})",
            R"({"frame":1,"t":0.017,"type":"store","key":"Level","value":2})",
            R"({"frame":1,"t":0.017,"type":"analytics","status":"complete","name":"Complate The Game"})",
            R"({"frame":2,"t":0.033,"type":"panel","object":"Canvas/Finish","shown":true})",
            R"({"frame":2,"t":0.033,"type":"label","object":"Canvas/Menu/Level","text":"Level 3"})",
            R"({"frame":3,"t":0.050,"type":"panel","object":"Canvas/Menu","shown":false})"));
    EXPECT_EQ(s.engine.store->GetInt("Level"), 2) << "writes still reach the store";
}

TEST(TraceWriter, SeesLabelsOfObjectsMadeDuringTheRun) {
    TracedScene s;
    s.Frame();
    SceneObject& coin = s.engine.scene.CreateObject("Coin");
    coin.AttachComponent<Text>().text = "+10$";
    s.Frame();
    EXPECT_THAT(s.out.str(), ::testing::HasSubstr(R"("object":"Coin","text":"+10$")"));
}

// The walk that finds panels and labels again after the scene changed takes
// over what it knew: a label removed from among others, one added before all
// the others, a panel found twice (a canvas's child with a fade group) and plain
// and rich texts are each reported once, and afterwards only as they change.
TEST(TraceWriter, ASceneThatChangesShapeReportsOnlyWhatChanged) {
    TracedScene s;
    SceneObject& menu = *s.label->sceneObject().parent();
    SceneObject& score = s.engine.scene.CreateObject("Score", &menu);
    RichText& scoreText = score.AttachComponent<RichText>();
    scoreText.text = "0";
    SceneObject& hint = s.engine.scene.CreateObject("Hint", &menu);
    Text& hintText = hint.AttachComponent<Text>();
    hintText.text = "Drag";
    s.Frame();
    const size_t before = Lines(s.out.str()).size();

    s.engine.scene.Destroy(s.label->sceneObject());
    // On the canvas itself: before every label the walk knew.
    menu.parent()->AttachComponent<Text>().text = "New";
    s.Frame();
    scoreText.text = "10";
    hintText.text = "Build";
    s.Frame();
    for (int frame = 0; frame < 70; ++frame) {
        s.Frame();  // through a walk made again with nothing changed
    }
    const std::vector<std::string> lines = Lines(s.out.str());
    EXPECT_THAT(
        std::vector<std::string>(lines.begin() + static_cast<long>(before), lines.end()),
        ElementsAre(
            R"({"frame":2,"t":0.033,"type":"label","object":"Canvas","text":"New"})",
            R"({"frame":3,"t":0.050,"type":"label","object":"Canvas/Menu/Score","text":"10"})",
            R"({"frame":3,"t":0.050,"type":"label","object":"Canvas/Menu/Hint","text":"Build"})"));
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const std::string& line) {
                                return line.find(R"("object":"Canvas/Finish")") !=
                                       std::string::npos;
                            }),
              0)
        << "the finish panel stays faded out";
}

}  // namespace
}  // namespace stackyard::app
