#include "app/commands/PlayCommand.h"

#include <chrono>
#include <cstdlib>

#include "app/commands/ArgumentReader.h"
#include "app/commands/ExitStatus.h"
#include "app/commands/HelpText.h"
#include "app/host/FrameLoop.h"
#include "app/render/FrameRenderer.h"
#include "app/render/GlWindow.h"
#include "app/runtime/ContentFolder.h"
#include "app/runtime/DataFolder.h"
#include "app/runtime/GameSession.h"
#include "app/sdl/SdlLibrary.h"
#include "app/window/AppOverlay.h"
#include "app/window/SdlAudioBackend.h"
#include "app/window/SdlHaptics.h"
#include "app/window/WindowHost.h"
#include "platform/services/JsonLinesAnalytics.h"
#include "platform/store/SqliteStore.h"

namespace stackyard::app {

int PlayCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    std::optional<std::filesystem::path> contentDir;
    std::string dataDir;
    glm::ivec2 size{540, 960};
    uint64_t seed =
        static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    ArgumentReader reader("play", args);
    while (reader.Next()) {
        std::string text;
        if (reader.Is("--content")) {
            if (reader.Text(text)) {
                contentDir = text;
            }
        } else if (reader.Is("--data-dir")) {
            reader.Text(dataDir);
        } else if (reader.Is("--size")) {
            reader.Size(size);
        } else if (reader.Is("--seed")) {
            reader.Seed(seed);
        } else {
            reader.Unknown();
        }
    }
    if (reader.helpAsked()) {
        out << CommandHelp("play");
        return kExitOk;
    }
    if (reader.failed()) {
        err << reader.error() << "; usage: stackyard play " << kPlayArguments << "\n";
        return kExitUsage;
    }

    if (const std::string problem = ContentFolderProblem(contentDir); !problem.empty()) {
        err << "stackyard play: " << problem << "\n";
        return kExitFailed;
    }
    const auto warn = [&err](const std::string& line) {
        err << "stackyard play: " << line << "\n";
    };
    // Before the window: a data folder given that can't be used is an error;
    // only the default one falls back on keeping progress in memory.
    const std::filesystem::path dataFolder = dataDir.empty()
                                                 ? SqliteStore::DefaultPath(nullptr).parent_path()
                                                 : std::filesystem::path(dataDir);
    if (!dataDir.empty()) {
        if (const std::string problem =
                DataFolderProblem(dataFolder, FindContentFolder(contentDir));
            !problem.empty()) {
            err << "stackyard play: " << problem << "\n";
            return kExitFailed;
        }
    }
    DataStore data = OpenDataStore(dataFolder, !dataDir.empty(), warn);
    if (!data.store) {
        err << "stackyard play: " << data.error << "\n";
        return kExitFailed;
    }

    std::string sdlError;
    if (!LoadSdl(sdlError)) {
        err << "stackyard play: " << sdlError << "\n";
        return kExitNoWindow;
    }
    // Touches arrive as touches; SDL's mouse copies of them would press twice.
    Sdl().SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    Sdl().SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    // Without any display SDL's probing prints its own complaints (Wayland's
    // about XDG_RUNTIME_DIR); say it once, in our words.
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY") &&
        !std::getenv("SDL_VIDEODRIVER")) {
        err << "stackyard play: no display to open a window on (DISPLAY and WAYLAND_DISPLAY "
               "are unset); stackyard sim plays without one\n";
        return kExitNoWindow;
    }
    GlWindow::Options windowOptions;
    windowOptions.size = size;
    windowOptions.vsync = false;  // paced to the game's target frame rate below
    std::string error;
    // X11 alone when there is no Wayland display: SDL's Wayland probe would
    // print its own complaint when the X server can't be reached.
    const bool x11Only = !std::getenv("WAYLAND_DISPLAY") && !std::getenv("SDL_VIDEODRIVER");
    if (x11Only) {
        setenv("SDL_VIDEODRIVER", "x11", 1);
    }
    auto window = GlWindow::Open(windowOptions, error);
    if (x11Only) {
        unsetenv("SDL_VIDEODRIVER");  // read once, at SDL's start; leave the process as it was
    }
    if (!window) {
        const char* display = std::getenv("DISPLAY");
        err << "stackyard play: " << error
            << (x11Only && display ? std::string(" on DISPLAY=") + display : std::string())
            << "; stackyard sim plays without one\n";
        return kExitNoWindow;
    }

    const bool inMemory = !data.store->IsDurable();
    SessionOptions options;
    options.contentDir = FindContentFolder(contentDir);
    options.seed = seed;
    options.screenSize = glm::vec2(window->drawableSize());
    options.store = std::move(data.store);
    options.analytics = std::make_unique<JsonLinesAnalytics>(dataFolder / "analytics.jsonl", warn);
    options.haptics = std::make_unique<SdlHaptics>();
    std::string audioError;
    auto audio = std::make_unique<SdlAudioBackend>(audioError);
    if (!audioError.empty()) {
        warn(audioError + "; playing without sound");
    }
    SdlAudioBackend& sound = *audio;
    options.audio = std::move(audio);

    std::vector<std::string> errors;
    auto session = GameSession::Open(std::move(options), errors);
    if (!session) {
        ReportStartErrors("play", errors, err);
        return kExitFailed;
    }
    Engine& engine = session->engine();
    // The M key: the same switch as the settings panel's, kept under the same
    // key (the panel's labels follow the sound output's state).
    const auto toggleSound = [&engine, &sound]() {
        sound.SetMuted(!sound.muted());
        engine.store->SetInt(kSoundMutedKey, sound.muted() ? 1 : 0);
    };
    AppOverlay overlay(engine);
    if (const std::string notice = StoreNotice(inMemory, data.openWarnings); !notice.empty()) {
        overlay.ShowNotice(notice);
    }

    FrameRenderer renderer;
    if (!renderer.Init(error)) {
        err << "stackyard play: " << error << "\n";
        return kExitFailed;
    }
    renderer.SetSearchRoot(session->contentDir());
    renderer.SetWarn(warn);

    WindowHost host(*window, renderer, sound, overlay, toggleSound);
    FrameLoop(engine, host).Run();
    out << "stackyard play: bye\n";
    return kExitOk;
}

}  // namespace stackyard::app
