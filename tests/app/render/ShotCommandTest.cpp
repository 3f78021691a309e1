/*
 * Runs the shot command in-process through RunCommandLine and judges it by exit status, the text
 * on its two streams and, in the success case, the decoded PNG. The failure cases break one thing
 * each, the image write or the data store, and expect kExitFailed. Under AddressSanitizer, leak
 * tracking is off around the command alone. Its disable and enable calls must stay paired with no
 * fatal assertion between them, or later allocations would go untracked, so each status is checked
 * after tracking is back on.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <unistd.h>

#include <filesystem>
#include <set>
#include <sstream>

#include <stb/stb_image.h>

#include <sqlite3.h>

#include "app/CommandLine.h"
#include "app/runtime/DataFolder.h"
#include "tests/platform/TempDir.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace stackyard::app {
namespace {

TEST(ShotCommand, RendersAMomentOfARunToAPngOfTheAskedSize) {
    // The process id keeps test processes running side by side from sharing one file.
    const auto png = std::filesystem::temp_directory_path() /
                     ("stackyard-shot-test-" + std::to_string(getpid()) + ".png");
    std::filesystem::remove(png);
    std::ostringstream out, err;
    {
#if defined(__SANITIZE_ADDRESS__)
        __lsan_disable();  // Mesa keeps start-up allocations (see RenderPixelTest)
#endif
        const int status =
            RunCommandLine({"shot", "--content", STACKYARD_FIXTURES "/../app/fixtures/solo",
                            "--out", png.string(), "--at", "3", "--size", "180x320"},
                           out, err);
#if defined(__SANITIZE_ADDRESS__)
        __lsan_enable();
#endif
        ASSERT_EQ(status, kExitOk) << err.str();
    }
    EXPECT_THAT(out.str(), ::testing::StartsWith(png.string() + ": 180x320 at 3"));
    int width = 0, height = 0, channels = 0;
    // The last argument forces three bytes a pixel whatever the file holds, so pixel k starts at
    // byte k * 3.
    unsigned char* pixels = stbi_load(png.string().c_str(), &width, &height, &channels, 3);
    ASSERT_NE(pixels, nullptr);
    EXPECT_EQ(width, 180);
    EXPECT_EQ(height, 320);
    std::set<int> colours;
    // Every seventh pixel is enough: 180 x 320 is 57600 pixels, so 8229 samples. A row is not a
    // multiple of 7 wide, so the sampled columns shift from row to row.
    for (int k = 0; k < width * height; k += 7) {
        colours.insert(pixels[k * 3] << 16 | pixels[k * 3 + 1] << 8 | pixels[k * 3 + 2]);
    }
    stbi_image_free(pixels);
    std::filesystem::remove(png);
    EXPECT_GT(colours.size(), 20u) << "a level with its UI, not a blank frame";
}

TEST(ShotCommand, AFailedWriteIsOneLineAndExitOne) {
    if (access("/dev/full", W_OK) != 0) {
        GTEST_SKIP() << "no /dev/full";
    }
    std::ostringstream out, err;
#if defined(__SANITIZE_ADDRESS__)
    __lsan_disable();  // Mesa keeps start-up allocations (see RenderPixelTest)
#endif
    const int status =
        RunCommandLine({"shot", "--content", STACKYARD_FIXTURES "/../app/fixtures/solo", "--out",
                        "/dev/full", "--size", "90x160"},
                       out, err);
#if defined(__SANITIZE_ADDRESS__)
    __lsan_enable();
#endif
    EXPECT_EQ(status, kExitFailed);
    EXPECT_EQ(err.str(), "stackyard shot: /dev/full: can't write: No space left on device\n");
    EXPECT_EQ(out.str(), "");
}

// Progress the store could not save is lost when the shot ends: a failure, as
// in sim, not a success with a warning.
TEST(ShotCommand, ProgressThatNeverReachedTheStoreIsExitOne) {
    test::TempDir dir;
    ASSERT_NE(OpenDataStore(dir.Path(), true, [](const std::string&) {}).store, nullptr);
    std::ostringstream out, err;
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open((dir.Path() / "store.db").c_str(), &other), SQLITE_OK);
    // BEGIN IMMEDIATE takes SQLite's write lock at once, so while this connection holds it no
    // other can write to store.db.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
#if defined(__SANITIZE_ADDRESS__)
    __lsan_disable();  // Mesa keeps start-up allocations (see RenderPixelTest)
#endif
    const int status =
        RunCommandLine({"shot", "--content", STACKYARD_FIXTURES "/../app/fixtures/solo",
                        "--data-dir", dir.Path().string(), "--out",
                        (dir.Path() / "shot.png").string(), "--at", "34", "--size", "90x160"},
                       out, err);
#if defined(__SANITIZE_ADDRESS__)
    __lsan_enable();
#endif
    // The lock is held until the command has returned, and let go before the checks.
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    EXPECT_EQ(status, kExitFailed) << out.str();
    EXPECT_THAT(err.str(), ::testing::HasSubstr("never reached"));
}

}  // namespace
}  // namespace stackyard::app
