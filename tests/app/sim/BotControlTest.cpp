#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/commands/SimCommand.h"

namespace stackyard::app {
namespace {

using ::testing::HasSubstr;

// Reached by climbing two folders from the fixtures, so these tests read the game's real content
// and not a fixture.
const std::string kShipped = (std::filesystem::path(STACKYARD_FIXTURES) / "../../content").string();

struct Conversation {
    int code = -1;
    std::vector<nlohmann::json> lines;  // what the game wrote, one JSON a line
    std::string err;
};

// The whole input is written beforehand, so a later line can't depend on what the game answered.
// Options in extra follow the usual ones. A line of output that is not JSON makes parse throw,
// which fails the test.
Conversation Talk(const std::string& input, std::vector<std::string> extra = {}) {
    std::vector<std::string> args{"--control", "stdio", "--content", kShipped};
    args.insert(args.end(), extra.begin(), extra.end());
    std::istringstream in(input);
    std::ostringstream out, err;
    Conversation talk;
    talk.code = SimCommand(args, out, err, in);
    talk.err = err.str();
    std::istringstream written(out.str());
    for (std::string line; std::getline(written, line);) {
        talk.lines.push_back(nlohmann::json::parse(line));
    }
    return talk;
}

// The view must hold "buttons": it is const, so looking up a missing key can't add it and is an
// error. Pass it a step's line, not the summary.
bool HasButton(const nlohmann::json& view, const std::string& name) {
    for (const auto& button : view["buttons"]) {
        if (button["name"] == name) {
            return true;
        }
    }
    return false;
}

// A bot taps to play, waits out the countdown and drags: each step is one
// line out and one line in, and the summary closes the run once input ends.
TEST(BotControlTest, ABotSeesTheScreenTapsWaitsAndSteersLineByLine) {
    const Conversation talk = Talk(
        "{\"tap\":\"TapToPlay\",\"frames\":3}\n"
        "{\"frames\":200}\n"
        "{\"pointer\":\"down\",\"at\":[270,336]}\n"
        "{\"pointer\":\"move\",\"at\":[270,450],\"frames\":60}\n"
        "{\"tap\":\"NoSuchButton\"}\n"
        "{}\n");
    EXPECT_EQ(talk.code, 0) << talk.err;
    ASSERT_EQ(talk.lines.size(), 8u)
        << "a line before each of six inputs, one at their end, the summary";
    // Line k shows the game after k inputs: lines[0] comes before any input, lines[1] after the
    // tap and its 3 frames, lines[2] after the wait of 200.
    const nlohmann::json& menu = talk.lines[0];
    EXPECT_EQ(menu["state"], "menu");
    EXPECT_EQ(menu["frame"], 1) << "the first line comes after the first frame";
    EXPECT_TRUE(HasButton(menu, "TapToPlay"));
    EXPECT_EQ(menu["level"], 1);
    EXPECT_FALSE(menu["over"]);

    EXPECT_EQ(talk.lines[1]["state"], "countdown");
    EXPECT_FALSE(HasButton(talk.lines[1], "TapToPlay"));
    const nlohmann::json& playing = talk.lines[2];
    EXPECT_EQ(playing["state"], "playing");
    ASSERT_FALSE(playing["needs"].empty());
    EXPECT_EQ(playing["needs"][0], "brick") << "the sign: the lowest pieces first";
    EXPECT_EQ(playing["needsLeft"], 12);
    EXPECT_EQ(playing["player"]["stack"].size(), 0u);
    EXPECT_EQ(playing["houses"].size(), 3u);
    ASSERT_GE(playing["zones"].size(), 2u);
    EXPECT_FALSE(playing["zones"][0]["props"].empty());
    // The frame counter moves by just what the second input asked for.
    EXPECT_EQ(talk.lines[2]["frame"].get<int>() - talk.lines[1]["frame"].get<int>(), 200);
    // A drag straight up the screen runs the player away from the camera.
    const auto before = talk.lines[3]["player"]["position"];
    // lines[3] follows the pointer going down and lines[4] the move held for 60 frames, so the
    // difference is what the drag did.
    const auto after = talk.lines[4]["player"]["position"];
    EXPECT_GT(after[1].get<float>() - before[1].get<float>(), 1.0f);
    // A tap on an unknown button is reported in the next line's notice and the run goes on, which
    // the exit code of 0 above confirms.
    EXPECT_THAT(talk.lines[5]["notice"].get<std::string>(), HasSubstr("NoSuchButton"));
    EXPECT_TRUE(talk.lines.back()["over"]);
    EXPECT_EQ(talk.lines.back()["levels"].size(), 0u) << "no level was decided";
}

// The house and the sign read the same from the first look at the menu,
// through the countdown, to the first step of play: nothing placed yet, the
// whole house still to build, and the runs add up to what is left.
TEST(BotControlTest, TheMenuAndTheCountdownShowTheHouseStillToBuild) {
    const Conversation talk =
        Talk("{\"frames\":30}\n{\"tap\":\"TapToPlay\",\"frames\":3}\n{\"frames\":200}\n");
    ASSERT_GE(talk.lines.size(), 4u) << talk.err;
    const nlohmann::json& playing = talk.lines[3];
    ASSERT_EQ(playing["state"], "playing");
    for (size_t k = 0; k < 3; ++k) {
        const nlohmann::json& view = talk.lines[k];
        SCOPED_TRACE(view["state"].get<std::string>() + " at frame " + view["frame"].dump());
        EXPECT_EQ(view["needs"], playing["needs"]);
        EXPECT_EQ(view["needsLeft"], playing["needsLeft"]);
        EXPECT_EQ(view["needRuns"], playing["needRuns"]);
        ASSERT_EQ(view["houses"].size(), playing["houses"].size());
        for (const auto& house : view["houses"]) {
            EXPECT_EQ(house["placed"], 0) << house.dump();
        }
    }
    EXPECT_EQ(talk.lines[2]["state"], "countdown");
    int total = 0;
    for (const auto& run : playing["needRuns"]) {
        ASSERT_EQ(run.size(), 2u);
        EXPECT_GE(run[1].get<int>(), 1);
        total += run[1].get<int>();
    }
    EXPECT_EQ(total, playing["needsLeft"].get<int>());
    ASSERT_FALSE(playing["needRuns"].empty());
    EXPECT_EQ(playing["needRuns"][0][0], playing["needs"][0]);
}

// A phone's safe insets given to the simulator move what a tap reaches: TAP
// TO PLAY stays above a home bar of 90 pixels.
TEST(BotControlTest, TheSafeAreaGivenMovesTheButtonsClearOfTheInsets) {
    const auto tapToPlay = [](const nlohmann::json& view) {
        for (const auto& button : view["buttons"]) {
            if (button["name"] == "TapToPlay") {
                return button["position"][1].get<float>();
            }
        }
        // Stands for a missing button, below any position the checks accept.
        return -1.0f;
    };
    const Conversation plain = Talk("{}\n");
    const Conversation phone = Talk("{}\n", {"--safe-area", "0,60,0,90"});
    ASSERT_EQ(phone.code, 0) << phone.err;
    const float plainY = tapToPlay(plain.lines[0]);
    const float phoneY = tapToPlay(phone.lines[0]);
    // Without this check a button missing from the plain run would count as -1 and lower the bar
    // below to 59.
    ASSERT_GT(plainY, 0.0f);
    // Raised by the inset, less the little the smaller scale takes off.
    EXPECT_GT(phoneY, plainY + 60.0f);
}

// A point far off the screen is where the finger would leave it: a drag to
// [1e30, 1e30] steers as one to the top right corner.
TEST(BotControlTest, APointerOffTheScreenIsTakenAtItsEdge) {
    const auto drag = [](const std::string& to) {
        const Conversation talk = Talk(
            "{\"tap\":\"TapToPlay\",\"frames\":3}\n{\"frames\":200}\n"
            "{\"pointer\":\"down\",\"at\":[270,336]}\n"
            "{\"pointer\":\"move\",\"at\":" +
            to + ",\"frames\":40}\n{}\n");
        EXPECT_EQ(talk.code, 0) << talk.err;
        return talk.lines.size() > 4 ? talk.lines[4]["player"]["position"] : nlohmann::json();
    };
    const nlohmann::json corner = drag("[540,960]");
    const nlohmann::json far = drag("[1e30,1e30]");
    ASSERT_FALSE(corner.is_null());
    EXPECT_EQ(far, corner);
}

TEST(BotControlTest, InsetsThatLeaveNoScreenAreRefused) {
    const Conversation talk = Talk("{}\n", {"--safe-area", "300,0,300,0"});
    EXPECT_EQ(talk.code, 1);
    EXPECT_THAT(talk.err,
                HasSubstr("--safe-area 300,0,300,0 leaves nothing of the 540x960 screen"));
    EXPECT_TRUE(talk.lines.empty());
}

// Each bad line sits between two good ones. The run writes a line before the first input and one
// before the bad input, then stops with the summary: three lines, where three good inputs would
// have given five.
TEST(BotControlTest, AMalformedLineEndsTheRunNamingTheLine) {
    const struct {
        const char* line;
        const char* error;
    } cases[] = {
        {"not json", "control line 2: expected one JSON object"},
        {"[1, 2]", "control line 2: expected one JSON object"},
        {"{\"frames\":0}", "\"frames\" must be an integer from 1 to 600"},
        {"{\"frames\":1.5}", "\"frames\" must be an integer"},
        {"{\"pointer\":\"press\",\"at\":[1,2]}", "\"pointer\" must be"},
        {"{\"pointer\":\"down\"}", "pointer down needs \"at\""},
        {"{\"pointer\":\"move\",\"at\":[1]}", "\"at\" must be [x, y]"},
        {"{\"tap\":3}", "\"tap\" must be a button's name"},
        {"{\"tap\":\"TapToPlay\",\"pointer\":\"up\"}", "one action a line"},
        {"{\"jump\":true}", "unknown key \"jump\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        // The leading {} makes the bad line number 2, the number the first two errors name.
        const Conversation talk = Talk(std::string("{}\n") + c.line + "\n{}\n");
        EXPECT_EQ(talk.code, 1);
        EXPECT_THAT(talk.err, HasSubstr(c.error));
        EXPECT_EQ(talk.lines.size(), 3u) << "two steps, then the summary";
    }
}

TEST(BotControlTest, ControlAndAutopilotOptionsAreChecked) {
    const struct {
        std::vector<std::string> args;
        const char* error;
    } cases[] = {
        {{"--control", "tcp"}, "--control: expected stdio"},
        {{"--autopilot", "pro"}, "--autopilot: expected expert|novice|casual"},
        {{"--control", "stdio", "--autopilot", "novice"}, "--control plays instead"},
        {{"--autopilot", "expert", "--script", "x.txt"}, "--script plays instead"},
    };
    for (const auto& c : cases) {
        std::istringstream in;
        std::ostringstream out, err;
        EXPECT_EQ(SimCommand(c.args, out, err, in), 2);
        EXPECT_THAT(err.str(), HasSubstr(c.error));
    }
}

}  // namespace
}  // namespace stackyard::app
