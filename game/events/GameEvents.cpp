#include "game/events/GameEvents.h"

#include <algorithm>

#include "platform/scene/Engine.h"

namespace stackyard {

GameEvents& GameEvents::Of(Engine& engine) {
    if (GameEvents* events = engine.FindSystem<GameEvents>()) {
        return *events;
    }
    return engine.AddSystem<GameEvents>();
}

void GameEvents::Send(Engine& engine, const GameEvent& event) {
    if (GameEvents* events = engine.FindSystem<GameEvents>()) {
        events->Send(event);
    }
}

void GameEvents::Join(Ref<Component> owner, GameEventListener& listener) {
    // The destroyed leave here, unless a send is under way: it walks the list by index.
    if (sending_ == 0) {
        std::erase_if(listeners_, [](const Entry& entry) { return !entry.owner; });
    }
    listeners_.push_back({std::move(owner), &listener});
}

void GameEvents::Send(const GameEvent& event) {
    // By index: a listener may join, or send another event, while it is told.
    const size_t count = listeners_.size();
    ++sending_;
    for (size_t i = 0; i < count; ++i) {
        if (listeners_[i].owner) {
            listeners_[i].listener->OnGameEvent(event);
        }
    }
    --sending_;
}

}  // namespace stackyard
