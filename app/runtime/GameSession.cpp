/*
 * Builds a whole game session in one pass: types are registered, the content is loaded against
 * them, an engine is set up from the options and given its systems, and the scene is instantiated
 * into it. A failed load returns before any engine exists, so a caller gets either a complete
 * session or null.
 */
#include "app/runtime/GameSession.h"

#include "app/runtime/ContentTypes.h"
#include "platform/animation/AnimatorSystem.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/RecordingAudioBackend.h"
#include "platform/content/ContentLoader.h"
#include "platform/navigation/NavigationSystem.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/ui/UiSystem.h"

namespace stackyard::app {

GameSession::~GameSession() = default;

std::unique_ptr<GameSession> GameSession::Open(SessionOptions options,
                                               std::vector<std::string>& errors) {
    // The constructor is private, so std::make_unique can't reach it.
    std::unique_ptr<GameSession> session(new GameSession());
    session->contentDir_ = options.contentDir;
    RegisterAllTypes(session->components_, session->assets_);
    ContentLoadResult loaded =
        ContentLoader(session->components_, session->assets_).Load(options.contentDir);
    if (!loaded.ok()) {
        for (const ContentError& error : loaded.errors) {
            errors.push_back(error.ToString());
        }
        // Given an empty `errors`, a load that fails without naming an error still leaves one
        // line.
        if (errors.empty()) {
            errors.push_back(options.contentDir.string() +
                             ": the content tree could not be loaded");
        }
        return nullptr;
    }
    session->content_ = std::move(loaded.content);

    session->engine_ = std::make_unique<Engine>();
    Engine& engine = *session->engine_;
    engine.random.Seed(options.seed);
    engine.input.SetScreenSize(options.screenSize);
    engine.input.SetSafeInsets(options.safeInsets);
    if (options.store) {
        engine.store = std::move(options.store);
    }
    // A session may run for hours (play, a soak): nothing in it keeps a record
    // of every log line, event or sound; each goes where it is sent and no
    // further.
    engine.log.keepLines = false;
    engine.analytics =
        options.analytics ? std::move(options.analytics) : std::make_unique<NoAnalytics>();
    if (options.haptics) {
        engine.haptics = std::move(options.haptics);
        // Reads the engine's time, not the wall clock. The captured reference stays good after
        // Open returns: the engine is on the heap, so moving the session's pointer doesn't move
        // it.
        engine.haptics->clock = [&engine] { return engine.time.time; };
    }
    engine.AddSystem<PhysicsWorld>();
    engine.AddSystem<AnimatorSystem>();
    engine.AddSystem<NavigationSystem>();
    engine.AddSystem<UiSystem>(engine);
    if (!options.audio) {
        auto silent = std::make_unique<RecordingAudioBackend>();
        silent->keepRequests = false;
        options.audio = std::move(silent);
    }
    engine.AddSystem<AudioSystem>(std::move(options.audio));
    // Last, so components are created with the seed, store and systems already in place.
    session->content_->InstantiateScene(engine.scene);
    return session;
}

}  // namespace stackyard::app
