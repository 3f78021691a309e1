/*
 * Ties a component to its scene object and, through it, to the scene and engine. Switching the
 * component or its frame calls stores a flag first and then tells the scene, which acts on the
 * change; without a scene only the flag changes. Routine calls go to the engine's scheduler with
 * this component as the runner.
 */
#include "platform/scene/Component.h"

#include "platform/routines/RoutineScheduler.h"
#include "platform/scene/ComponentType.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"

namespace stackyard {

void Component::Check(AuthoredCheck& check) const {
    type().CheckDescribed(*this, check);
    CheckAuthored(check);
}

Component::~Component() = default;

bool Component::RunsRoutines() const {
    return object_->activeInTree();
}

Transform& Component::transform() const {
    return object_->transform;
}

Scene& Component::scene() const {
    return *object_->scene();
}

Engine& Component::engine() const {
    return object_->scene()->engine();
}

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) {
        return;
    }
    enabled_ = enabled;
    // The flag is already stored, so a component without a scene keeps the setting even though
    // nothing is activated or deactivated.
    if (!object_ || !object_->scene() || dying_) {
        return;
    }
    object_->scene()->NoteChangeTo(object_);
    if (enabled) {
        if (object_->activeInTree()) {
            object_->scene()->ActivateComponent(*this);
        }
    } else {
        object_->scene()->DeactivateComponent(*this, false);
    }
}

void Component::SetWantsFrameCalls(bool wanted) {
    if (wantsFrameCalls_ == wanted) {
        return;
    }
    wantsFrameCalls_ = wanted;
    if (object_ && object_->scene()) {
        object_->scene()->FrameCallsChanged(*this);
    }
}

RoutineHandle Component::StartRoutine(Routine routine) {
    // The returned handle is then empty. Stopping does not test dying_, so a dying component can
    // still end its routines.
    if (!object_ || !object_->scene() || dying_) {
        return {};
    }
    return engine().routines.Start(*this, std::move(routine));
}

void Component::StopRoutine(const RoutineHandle& routine) {
    if (object_ && object_->scene()) {
        engine().routines.Stop(routine);
    }
}

void Component::StopAllRoutines() {
    if (object_ && object_->scene()) {
        engine().routines.StopAll(*this);
    }
}

}  // namespace stackyard
