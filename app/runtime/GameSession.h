#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/audio/AudioBackend.h"
#include "platform/content/Content.h"
#include "platform/input/Input.h"
#include "platform/scene/AssetType.h"
#include "platform/scene/ComponentType.h"
#include "platform/scene/Engine.h"

namespace stackyard::app {

// What a session is built from. Whatever is left null gets the engine's
// in-memory default (store, haptics), analytics that go nowhere, or a silent
// audio backend that keeps no record of what it was asked to play.
struct SessionOptions {
    std::filesystem::path contentDir = "content";
    uint64_t seed = 1;
    glm::vec2 screenSize{540.0f, 960.0f};
    SafeInsets safeInsets;  // none on a desktop window
    std::unique_ptr<KeyValueStore> store;
    std::unique_ptr<Analytics> analytics;
    std::unique_ptr<Haptics> haptics;
    std::unique_ptr<AudioBackend> audio;
};

// One running game: an engine with every system the game needs (physics,
// animation, navigation, UI, audio, in that order after routines), the loaded
// content, and the game scene instantiated from it. Play, sim and shot all run
// the game through this one place, so they run the same game.
class GameSession {
public:
    // Loads and checks the content tree and instantiates the scene (every
    // component created, no first frame run yet). nullptr when the content has
    // errors: each goes into `errors` as one line naming file and place.
    static std::unique_ptr<GameSession> Open(SessionOptions options,
                                             std::vector<std::string>& errors);
    ~GameSession();

    Engine& engine() { return *engine_; }
    const Engine& engine() const { return *engine_; }
    const Content& content() const { return *content_; }
    const std::filesystem::path& contentDir() const { return contentDir_; }

private:
    GameSession() = default;

    ComponentRegistry components_;
    AssetRegistry assets_;
    std::unique_ptr<Content> content_;
    std::unique_ptr<Engine> engine_;  // destroyed before the content it instantiated
    std::filesystem::path contentDir_;
};

}  // namespace stackyard::app
