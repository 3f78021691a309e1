/*
 * Checks that one Debug call feeds three outputs: the kept lines, an optional echo stream and an
 * optional listener. Clearing empties the kept lines alone, so a listener's own copy still holds
 * what came before.
 */
#include "platform/services/Log.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace stackyard {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

TEST(LogTest, KeepsEchoesAndForwardsEveryLineInOrder) {
    Log log;
    std::ostringstream echo;
    std::vector<std::string> heard;
    log.echo = &echo;
    log.listener = [&](const std::string& line) { heard.push_back(line); };

    log.Debug("race started");
    log.Debug("");
    log.Debug("player fell");

    EXPECT_THAT(log.Lines(), ElementsAre("race started", "", "player fell"));
    // The echo gets a newline after each line, while the kept list and the listener get the bare
    // text.
    EXPECT_EQ(echo.str(), "race started\n\nplayer fell\n");
    EXPECT_THAT(heard, ElementsAre("race started", "", "player fell"));
}

TEST(LogTest, ClearForgetsKeptLinesOnly) {
    Log log;
    std::vector<std::string> heard;
    log.listener = [&](const std::string& line) { heard.push_back(line); };
    log.Debug("before");
    log.Clear();
    EXPECT_THAT(log.Lines(), IsEmpty());

    // Logging after Clear shows that the listener is still attached and that keeping starts
    // afresh.
    log.Debug("after");
    EXPECT_THAT(log.Lines(), ElementsAre("after"));
    EXPECT_THAT(heard, ElementsAre("before", "after"));
}

}  // namespace
}  // namespace stackyard
