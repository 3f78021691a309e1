#pragma once

#include <memory>

namespace stackyard {

class Entity;

// Shared between an entity and every reference to it. The entity clears it when
// it dies, so a reference held anywhere reads as none from then on.
struct Anchor {
    Entity* entity = nullptr;
};

// Base of everything a reference can point at: scene objects and components.
class Entity {
public:
    Entity() : anchor_(std::make_shared<Anchor>(Anchor{this})) {}
    Entity(const Entity&) = delete;
    Entity& operator=(const Entity&) = delete;
    virtual ~Entity() { anchor_->entity = nullptr; }

    const std::shared_ptr<Anchor>& anchor() const { return anchor_; }

private:
    std::shared_ptr<Anchor> anchor_;
};

}  // namespace stackyard
