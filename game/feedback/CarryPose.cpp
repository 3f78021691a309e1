/*
 * Each frame moves the model's overlay weight one step toward 1 while the carrier holds a load and
 * toward 0 otherwise, so the carry clip blends in and out from wherever it stands.
 */
#include "game/feedback/CarryPose.h"

#include <algorithm>

#include "game/carriers/CarriedStack.h"
#include "game/carriers/Carrier.h"
#include "platform/scene/Engine.h"

namespace stackyard {

namespace {

bool Carries(const Carrier& carrier) {
    return carrier.tankLevel() > 0.0f || CarriedStack::AnyOccupied(carrier.myCollectPos);
}

}  // namespace

void CarryPose::OnFrame() {
    ModelRenderer* model = look.Get();
    if (!model) {
        return;
    }
    if (!carrier_) {
        carrier_ = FindComponent<Carrier>();
    }
    bool carrying = false;
    if (const Carrier* carrier = carrier_.Get()) {
        carrying = Carries(*carrier);
    }
    // A whole-body act (a win dance, a slump) has the arms to itself.
    if (!model->clip.empty()) {
        carrying = false;
    }
    // With easeSeconds 0.15, a frame of 0.015 s steps by 0.1, a full raise in ten frames. The
    // floor of 0.01 keeps a zero from dividing.
    const float step = static_cast<float>(engine().time.frameTime) / std::max(easeSeconds, 0.01f);
    if (model->overlayClip != clip) {
        model->overlayClip = clip;
    }
    model->overlayWeight = std::clamp(model->overlayWeight + (carrying ? step : -step), 0.0f, 1.0f);
}

}  // namespace stackyard
