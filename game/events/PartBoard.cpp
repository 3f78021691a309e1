/*
 * Finds or makes the engine's board and numbers the part types that index its slots.
 */
#include "game/events/PartBoard.h"

#include <atomic>

#include "platform/scene/Engine.h"

namespace stackyard {

PartBoard& PartBoard::Of(Engine& engine) {
    if (PartBoard* board = engine.FindSystem<PartBoard>()) {
        return *board;
    }
    return engine.AddSystem<PartBoard>();
}

const PartBoard* PartBoard::Existing(Engine& engine) {
    return engine.FindSystem<PartBoard>();
}

size_t PartBoard::NextKind() {
    // KindOf keeps its number in a static, so a type draws once.
    static std::atomic<size_t> next{0};
    return next++;
}

}  // namespace stackyard
