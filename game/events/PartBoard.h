#pragma once

#include <cstddef>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/EngineSystem.h"
#include "platform/scene/Ref.h"

namespace stackyard {

class Engine;

// The parts a scene's managers own, found by their type: a lower folder reads
// the level's registries or tables here without knowing the manager that
// holds them. A part is offered by its owner and goes with it.
class PartBoard : public EngineSystem {
public:
    // The engine's board, made on first use.
    static PartBoard& Of(Engine& engine);
    // The live part of that type in `engine`, or nullptr.
    template <class P>
    static P* Find(Engine& engine) {
        const PartBoard* board = Existing(engine);
        return board ? board->Get<P>() : nullptr;
    }

    // `part` belongs to `owner` and is found until `owner` is destroyed or
    // another owner offers one of the type.
    template <class P>
    void Offer(Component& owner, P& part) {
        Slot& slot = SlotOf(KindOf<P>());
        slot.owner = Ref<Component>(owner);
        slot.part = &part;
    }
    template <class P>
    P* Get() const {
        const size_t kind = KindOf<P>();
        if (kind >= slots_.size() || !slots_[kind].owner) {
            return nullptr;
        }
        return static_cast<P*>(slots_[kind].part);
    }

private:
    struct Slot {
        Ref<Component> owner;
        void* part = nullptr;
    };
    static const PartBoard* Existing(Engine& engine);
    template <class P>
    static size_t KindOf() {
        static const size_t kind = NextKind();
        return kind;
    }
    static size_t NextKind();
    Slot& SlotOf(size_t kind) {
        if (kind >= slots_.size()) {
            slots_.resize(kind + 1);
        }
        return slots_[kind];
    }

    std::vector<Slot> slots_;
};

}  // namespace stackyard
