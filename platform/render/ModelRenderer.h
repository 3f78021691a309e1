#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/render/Model.h"
#include "platform/render/Renderer.h"
#include "platform/scene/Ref.h"

namespace stackyard {

class Animator;

// Draws a model's parts at its object, posed by the model's clips. `clip`,
// while set, plays on its own (a whole-body act: a win dance). Otherwise, with
// an Animator on the object or above it, the clips named by the animator's
// current motions play, blended by their weights and kept in step (a walk and
// a run cross-fade foot for foot); with neither, the parts rest.
// An overlay clip (arms holding a load up) is laid over that by its weight,
// on the parts it keys. `part` draws one part and what hangs from it (one prop
// of a file of props); `hiddenParts` leaves parts and what hangs from them out
// (the hats a carrier does not wear). The material colour tints each vertex by
// its colour's alpha.
// A renderer whose model has no clips has nothing to keep time for, nor has
// one whose frames are never drawn: it leaves the frame pass on its first
// frame and comes back when activated again, or when asked for its parts with
// another model than the one it left with.
class ModelRenderer : public Renderer {
    STACKYARD_COMPONENT(ModelRenderer)
public:
    AssetRef<Model> model;
    std::string part;
    std::vector<std::string> hiddenParts;
    std::string clip;
    float clipSpeed = 1.0f;
    std::string overlayClip;
    float overlayWeight = 0.0f;

    // Each part's placement in the object's space and whether it is drawn.
    // Before the first frame the parts rest.
    const std::vector<glm::mat4>& partMatrices() const;
    const std::vector<bool>& drawnParts() const;

    void OnActivate() override;
    void OnFrame() override;
    void CheckAuthored(AuthoredCheck& check) const override;

    static void Describe(Describer<ModelRenderer>& d) {
        DescribeRenderer(d);
        d.Field("model", &ModelRenderer::model)
            .Field("part", &ModelRenderer::part)
            .Field("hiddenParts", &ModelRenderer::hiddenParts)
            .Field("clip", &ModelRenderer::clip)
            .Field("clipSpeed", &ModelRenderer::clipSpeed)
            .Field("overlayClip", &ModelRenderer::overlayClip)
            .Field("overlayWeight", &ModelRenderer::overlayWeight);
    }

private:
    struct Playing {
        const ModelClip* clip;
        float weight;
    };
    // The clips playing now, by weight; the frame only moves their clock on, and
    // the parts are posed when something asks for them (headless runs never do).
    void FindPlaying(std::vector<Playing>& out) const;
    // The animator on the object or above it, looked up again only when the
    // hierarchy has changed.
    const Animator* DrivingAnimator() const;
    void Pose() const;

    mutable std::vector<glm::mat4> matrices_;
    mutable std::vector<bool> drawn_;
    mutable ModelPose pose_;
    mutable std::vector<Playing> playing_;
    mutable const Model* posedModel_ = nullptr;
    mutable uint64_t posedAt_ = ~uint64_t{0};  // the frame the pose is of
    // The part and hidden parts the drawn flags were worked out for.
    mutable std::string drawnPart_;
    mutable std::vector<std::string> drawnHidden_;
    mutable Ref<Animator> animator_;
    mutable uint64_t animatorFoundAt_ = ~uint64_t{0};  // the scene's hierarchyChanges()
    // The model the renderer left the frame pass with (it has no clips).
    mutable const Model* restingModel_ = nullptr;
    float phase_ = 0.0f;  // share of the current motions' loop
    float clipTime_ = 0.0f;
};

}  // namespace stackyard
