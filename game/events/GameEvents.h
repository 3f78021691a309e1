#pragma once

#include <vector>

#include "game/events/GameEvent.h"
#include "platform/scene/Component.h"
#include "platform/scene/EngineSystem.h"
#include "platform/scene/Ref.h"

namespace stackyard {

class Engine;

// A component that is told of game events.
class GameEventListener {
public:
    virtual void OnGameEvent(const GameEvent& event) = 0;

protected:
    ~GameEventListener() = default;
};

// The game events of one engine (one scene): each goes to every live listener
// at once, in the order they joined. Listeners join as they are created, so
// that is creation order and every run tells them in the same order.
class GameEvents : public EngineSystem {
public:
    // The engine's events, made on first use.
    static GameEvents& Of(Engine& engine);
    // Tells the engine's listeners, if any joined.
    static void Send(Engine& engine, const GameEvent& event);

    // `listener` hears every event sent from now until it is destroyed.
    template <class L>
    void Listen(L& listener) {
        Join(Ref<Component>(static_cast<Component&>(listener)), listener);
    }
    void Send(const GameEvent& event);

private:
    struct Entry {
        Ref<Component> owner;
        GameEventListener* listener = nullptr;
    };
    void Join(Ref<Component> owner, GameEventListener& listener);
    std::vector<Entry> listeners_;
    int sending_ = 0;
};

}  // namespace stackyard
