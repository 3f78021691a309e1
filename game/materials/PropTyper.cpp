#include "game/materials/PropTyper.h"

#include "game/materials/KindLook.h"
#include "game/materials/KindTables.h"
#include "platform/render/ColorTween.h"
#include "platform/scene/Engine.h"

namespace stackyard {

namespace {
constexpr float kPaintSeconds = 1.0f;
}  // namespace

void PropTyper::OnFirstFrame() {
    SetType();
}

void PropTyper::SetKind(int kind) {
    myIndex = kind;
    if (KindLook* look = FindComponent<KindLook>()) {
        look->FollowKind();
    }
}

void PropTyper::SetType() {
    if (Renderer* own = FindComponent<Renderer>()) {
        myRenderer = own;
    }
    // In this order, so the last flag set wins.
    int kind = myIndex;
    if (brick) {
        kind = kBrick;
    }
    if (metal) {
        kind = kMetal;
    }
    if (wood) {
        kind = kWood;
    }
    if (kind != myIndex) {
        SetKind(kind);
    }
    const KindTables* tables = KindTables::Of(engine());
    if (myIndex < kPaint && tables) {
        // A level without the entry is an authoring fault its check reports.
        if (const AssetRef<Material>* material = tables->MaterialOfKind(myIndex)) {
            myMaterial = *material;
        }
    }
    if (Renderer* renderer = myRenderer.Get(); renderer && myMaterial) {
        renderer->SetMaterial(myMaterial);
    }
}

void PropTyper::PaintMe() {
    if (painted) {
        return;
    }
    painted = true;
    Renderer* renderer = FindComponent<Renderer>();
    const KindTables* tables = KindTables::Of(engine());
    if (!renderer || !tables) {
        return;
    }
    if (tables->materialMode) {
        if (const AssetRef<Material>* material = tables->MaterialOfColour(colorIndex)) {
            renderer->SetMaterial(*material);
        }
    } else if (const Color* colour = tables->ColourOf(colorIndex)) {
        // Its own material: the pieces of a gate share one asset.
        TweenColor(engine().tweens, renderer->material(), *colour, kPaintSeconds);
    }
}

}  // namespace stackyard
