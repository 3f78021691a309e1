#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <SDL2/SDL.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "app/CommandLine.h"
#include "app/commands/PlayCommand.h"
#include "app/runtime/DataFolder.h"
#include "app/window/AppOverlay.h"
#include "platform/scene/Engine.h"
#include "platform/store/SqliteStore.h"
#include "tests/platform/TempDir.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace stackyard::app {
namespace {

// The window loop on SDL's offscreen driver: it starts the game, runs frames,
// and leaves on a quit event (what closing the window or Ctrl-C sends).
TEST(PlayCommand, AClickStartsTheLevelAndTheSoundChoiceIsKept) {
    const auto data = std::filesystem::temp_directory_path() /
                      ("stackyard-play-test-" + std::to_string(getpid()));
    std::filesystem::remove_all(data);
    {
        // The player turned the sound off last time.
        SqliteStore store(data / "store.db", {});
        store.SetInt(kSoundMutedKey, 1);
    }
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    // Once the game is up (its analytics file appears as the session opens), a
    // click on TAP TO PLAY, low in the middle of the fixture's canvas; the
    // window is closed when the start event is written, or after a long wait.
    const auto events = data / "analytics.jsonl";
    const auto written = [events] {
        std::ifstream in(events);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    };
    std::thread player([&] {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        const auto waitFor = [&](auto done) {
            while (!done() && std::chrono::steady_clock::now() < deadline) {
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            }
        };
        const auto click = [](Uint32 type) {
            SDL_Event event{};
            event.type = type;
            event.button.button = SDL_BUTTON_LEFT;
            event.button.x = 135;
            event.button.y = 405;
            SDL_PushEvent(&event);
        };
        waitFor([&] { return std::filesystem::exists(events); });
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        click(SDL_MOUSEBUTTONDOWN);
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        click(SDL_MOUSEBUTTONUP);
        waitFor([&] { return written().find("Start The Game") != std::string::npos; });
        SDL_Event quit{};
        quit.type = SDL_QUIT;
        SDL_PushEvent(&quit);
    });
    std::ostringstream out, err;
#if defined(__SANITIZE_ADDRESS__)
    __lsan_disable();  // Mesa keeps start-up allocations (see RenderPixelTest)
#endif
    const int status =
        RunCommandLine({"play", "--content", STACKYARD_FIXTURES "/../app/fixtures/solo",
                        "--data-dir", data.string(), "--size", "270x480"},
                       out, err);
#if defined(__SANITIZE_ADDRESS__)
    __lsan_enable();
#endif
    player.join();
    unsetenv("SDL_VIDEODRIVER");
    unsetenv("SDL_AUDIODRIVER");
    EXPECT_EQ(status, kExitOk) << err.str();
    EXPECT_EQ(out.str(), "stackyard play: bye\n");
    {
        SqliteStore store(data / "store.db", {});
        EXPECT_EQ(store.GetInt(kSoundMutedKey), 1) << "still off";
    }
    EXPECT_THAT(written(), ::testing::HasSubstr(R"("status":"start","name":"Start The Game")"))
        << "the click reached the button and the level started";
    std::filesystem::remove_all(data);
}

// Refused before any window opens, as sim and shot refuse the same folders.
TEST(PlayCommand, ADataFolderGivenThatCantBeUsedIsRefused) {
    const auto file = std::filesystem::temp_directory_path() /
                      ("stackyard-play-a-file-" + std::to_string(getpid()));
    std::ofstream(file) << "not a folder";
    for (const std::string& folder :
         {file.string(), std::string("/proc/1"), std::string("/dev/full")}) {
        std::ostringstream out, err;
        EXPECT_EQ(RunCommandLine({"play", "--content", STACKYARD_FIXTURES "/../app/fixtures/solo",
                                  "--data-dir", folder},
                                 out, err),
                  kExitFailed)
            << folder;
        const std::string said = err.str();
        EXPECT_THAT(said, ::testing::StartsWith("stackyard play: ")) << folder;
        EXPECT_THAT(said, ::testing::HasSubstr(folder)) << folder;
        EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    }
    std::filesystem::remove(file);
}

// Only the default folder may fall back on memory: the game plays, and says so
// on stderr and in the window.
TEST(PlayCommand, AnUnusableDefaultFolderPlaysOnInMemoryAndSaysSo) {
    const auto file = std::filesystem::temp_directory_path() /
                      ("stackyard-play-xdg-file-" + std::to_string(getpid()));
    std::ofstream(file) << "not a folder";
    const char* home = getenv("XDG_DATA_HOME");
    const std::string kept = home ? home : "";
    setenv("XDG_DATA_HOME", file.c_str(), 1);
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    std::thread closer([] {
        std::this_thread::sleep_for(std::chrono::milliseconds(1000));
        SDL_Event quit{};
        quit.type = SDL_QUIT;
        SDL_PushEvent(&quit);
    });
    std::ostringstream out, err;
#if defined(__SANITIZE_ADDRESS__)
    __lsan_disable();  // Mesa keeps start-up allocations (see RenderPixelTest)
#endif
    const int status = RunCommandLine(
        {"play", "--content", STACKYARD_FIXTURES "/../app/fixtures/solo", "--size", "270x480"}, out,
        err);
#if defined(__SANITIZE_ADDRESS__)
    __lsan_enable();
#endif
    closer.join();
    unsetenv("SDL_VIDEODRIVER");
    unsetenv("SDL_AUDIODRIVER");
    home ? setenv("XDG_DATA_HOME", kept.c_str(), 1) : unsetenv("XDG_DATA_HOME");
    std::filesystem::remove(file);
    EXPECT_EQ(status, kExitOk) << err.str();
    EXPECT_THAT(err.str(), ::testing::HasSubstr("keeping progress in memory this session"));
}

TEST(AppOverlay, ANoticeIsShownAcrossTheTopUntilTheWindowCloses) {
    Engine engine;
    AppOverlay overlay(engine);
    EXPECT_EQ(overlay.notice(), "");
    EXPECT_EQ(engine.scene.Find("Notice"), nullptr) << "hidden until there is something to say";
    overlay.ShowNotice("Progress is not saved this time: store: cannot use it");
    EXPECT_EQ(overlay.notice(), "Progress is not saved this time: store: cannot use it");
    EXPECT_NE(engine.scene.Find("Notice"), nullptr);
}

TEST(AppOverlay, TheStoresNoticeNamesADamagedFileMovedAside) {
    test::TempDir dir;
    std::ofstream(dir.Path() / "store.db") << std::string(4096, 'x');
    const DataStore data = OpenDataStore(dir.Path(), true, [](const std::string&) {});
    ASSERT_NE(data.store, nullptr) << data.error;
    const std::string notice = StoreNotice(!data.store->IsDurable(), data.openWarnings);
    EXPECT_THAT(notice, ::testing::StartsWith("Saved progress could not be read: "));
    EXPECT_THAT(notice, ::testing::HasSubstr((dir.Path() / "store.db.corrupt-").string()));

    const DataStore again = OpenDataStore(dir.Path(), true, [](const std::string&) {});
    EXPECT_EQ(StoreNotice(false, again.openWarnings), "") << "a sound store says nothing";
    EXPECT_THAT(StoreNotice(true, {"store: cannot use it"}),
                ::testing::HasSubstr("Progress is not saved this time: store: cannot use it"));
}

// With no display SDL falls back on its offscreen driver; play must say there
// is nothing to play in (one line, and the status scripts/run falls back on)
// rather than run unseen for ever.
TEST(PlayCommand, WithoutADisplayItSaysSoAndStops) {
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"}) {
        unsetenv(name);
    }
    std::ostringstream out, err;
    EXPECT_EQ(
        RunCommandLine({"play", "--content", STACKYARD_FIXTURES "/../app/fixtures/solo"}, out, err),
        kExitNoWindow);
    EXPECT_THAT(err.str(), ::testing::StartsWith("stackyard play: no display to open a window on"));
    const std::string said = err.str();
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
}

// A real window on a virtual X server, where the machine has one: X11, EGL and
// GL ES 3.0 together, as on a desktop.
TEST(PlayCommand, OpensARealWindowOnAnXServer) {
    if (access("/usr/bin/Xvfb", X_OK) != 0) {
        GTEST_SKIP() << "no Xvfb (package xvfb)";
    }
    int ends[2];
    ASSERT_EQ(pipe(ends), 0);
    const pid_t server = fork();
    if (server == 0) {
        close(ends[0]);
        const std::string fd = std::to_string(ends[1]);
        execl("/usr/bin/Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "640x1024x24",
              "-nolisten", "tcp", static_cast<char*>(nullptr));
        _exit(127);
    }
    close(ends[1]);
    // Xvfb writes the number and the newline separately, and dies when the
    // newline finds the pipe closed: read up to the newline before closing.
    char display[16] = {};
    size_t got = 0;
    while (got < sizeof display - 1 && !memchr(display, '\n', got)) {
        const ssize_t part = read(ends[0], display + got, sizeof display - 1 - got);
        if (part <= 0) {
            break;
        }
        got += static_cast<size_t>(part);
    }
    close(ends[0]);
    ASSERT_TRUE(memchr(display, '\n', got)) << "Xvfb did not start";
    std::string name = ":";
    name.append(display, strcspn(display, "\n"));
    setenv("DISPLAY", name.c_str(), 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    std::thread closer([] {
        std::this_thread::sleep_for(std::chrono::milliseconds(1500));
        SDL_Event quit{};
        quit.type = SDL_QUIT;
        SDL_PushEvent(&quit);
    });
    const auto data = std::filesystem::temp_directory_path() /
                      ("stackyard-play-x-test-" + std::to_string(getpid()));
    std::ostringstream out, err;
#if defined(__SANITIZE_ADDRESS__)
    __lsan_disable();  // Mesa and libX11 keep start-up allocations
#endif
    const int status =
        RunCommandLine({"play", "--content", STACKYARD_FIXTURES "/../app/fixtures/solo",
                        "--data-dir", data.string()},
                       out, err);
#if defined(__SANITIZE_ADDRESS__)
    __lsan_enable();
#endif
    closer.join();
    kill(server, SIGTERM);
    waitpid(server, nullptr, 0);
    unsetenv("DISPLAY");
    unsetenv("SDL_AUDIODRIVER");
    std::filesystem::remove_all(data);
    EXPECT_EQ(status, kExitOk) << err.str();
    EXPECT_EQ(out.str(), "stackyard play: bye\n");
}

}  // namespace
}  // namespace stackyard::app
