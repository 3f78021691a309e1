#include "app/commands/PlayCommand.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>

#include <SDL2/SDL.h>

#include "app/CommandLine.h"
#include "app/commands/ArgumentReader.h"
#include "app/commands/HelpText.h"
#include "app/render/FrameRenderer.h"
#include "app/render/GlWindow.h"
#include "app/runtime/ContentFolder.h"
#include "app/runtime/DataFolder.h"
#include "app/runtime/GameSession.h"
#include "app/window/AppOverlay.h"
#include "app/window/SdlAudioBackend.h"
#include "app/window/SdlHaptics.h"
#include "app/window/WindowInput.h"
#include "platform/store/SqliteStore.h"

namespace stackyard::app {

namespace {

constexpr int kDefaultFrameRate = 60;

}  // namespace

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

    const auto warn = [&err](const std::string& line) {
        err << "stackyard play: " << line << "\n";
    };
    // Before the window: a data folder given that can't be used is an error;
    // only the default one falls back on keeping progress in memory.
    const std::filesystem::path dataFolder = dataDir.empty()
                                                 ? SqliteStore::DefaultPath(nullptr).parent_path()
                                                 : std::filesystem::path(dataDir);
    DataStore data = OpenDataStore(dataFolder, !dataDir.empty(), warn);
    if (!data.store) {
        err << "stackyard play: " << data.error << "\n";
        return kExitFailed;
    }

    // Touches arrive as touches; SDL's mouse copies of them would press twice.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    GlWindow::Options windowOptions;
    windowOptions.size = size;
    windowOptions.vsync = false;  // paced to the game's target frame rate below
    std::string error;
    auto window = GlWindow::Open(windowOptions, error);
    if (!window) {
        err << "stackyard play: " << error << "; stackyard sim plays without one\n";
        return kExitFailed;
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
        for (const std::string& line : errors) {
            err << line << "\n";
        }
        err << "stackyard play: can't start the game\n";
        return kExitFailed;
    }
    Engine& engine = session->engine();
    sound.SetMuted(engine.store->GetInt(kSoundMutedKey) != 0);
    const auto toggleSound = [&engine, &sound]() {
        sound.SetMuted(!sound.muted());
        engine.store->SetInt(kSoundMutedKey, sound.muted() ? 1 : 0);
    };
    AppOverlay overlay(engine, !sound.muted(), toggleSound);  // its label follows each frame
    if (inMemory) {
        overlay.ShowNotice("Progress is not saved this time: " +
                           (data.openWarnings.empty() ? std::string("no usable store")
                                                      : data.openWarnings.front()));
    }

    FrameRenderer renderer;
    if (!renderer.Init(error)) {
        err << "stackyard play: " << error << "\n";
        return kExitFailed;
    }
    renderer.SetSearchRoot(session->contentDir());
    renderer.SetWarn(warn);

    WindowInput input;
    using Clock = std::chrono::steady_clock;
    Clock::time_point last = Clock::now();
    bool wasBackground = false;
    bool screenSaverOff = false;
    for (;;) {
        input.SetSizes(window->windowSize(), window->drawableSize());
        WindowInput::Actions actions;
        SDL_Event event;
        while (SDL_PollEvent(&event)) {
            input.Handle(event, engine.input, actions);
        }
        if (actions.quit) {
            break;
        }
        if (actions.toggleSound) {
            toggleSound();
        }
        if (actions.toggleFps) {
            overlay.ToggleFps();
        }
        overlay.SetSoundOn(!sound.muted());
        if (input.background()) {
            // Paused: no frames, no sound, little CPU, until the window is back.
            if (!wasBackground) {
                sound.SetPaused(true);
                wasBackground = true;
            }
            SDL_WaitEventTimeout(nullptr, 100);
            last = Clock::now();
            continue;
        }
        if (wasBackground) {
            sound.SetPaused(false);
            wasBackground = false;
        }
        if (engine.application.neverSleep != screenSaverOff) {
            screenSaverOff = engine.application.neverSleep;
            screenSaverOff ? SDL_DisableScreenSaver() : SDL_EnableScreenSaver();
        }

        const glm::ivec2 drawable = window->drawableSize();
        engine.input.SetScreenSize(glm::vec2(drawable));
        const Clock::time_point now = Clock::now();
        const double delta = std::chrono::duration<double>(now - last).count();
        last = now;
        engine.RunFrame(delta);
        if (engine.application.quitRequested) {
            break;
        }
        renderer.Draw(engine, drawable);
        window->Present();

        const int rate = engine.application.targetFrameRate > 0 ? engine.application.targetFrameRate
                                                                : kDefaultFrameRate;
        const auto frameEnd = now + std::chrono::duration_cast<Clock::duration>(
                                        std::chrono::duration<double>(1.0 / rate));
        const auto remaining = frameEnd - Clock::now();
        if (remaining > std::chrono::milliseconds(1)) {
            SDL_Delay(static_cast<Uint32>(
                std::chrono::duration_cast<std::chrono::milliseconds>(remaining).count()));
        }
    }
    out << "stackyard play: bye\n";
    return kExitOk;
}

}  // namespace stackyard::app
