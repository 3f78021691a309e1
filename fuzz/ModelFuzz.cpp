// Feeds arbitrary bytes to the model reader as a .glb. Whatever loads is posed
// by every clip at a few times, so the key sampling and the part tree are
// exercised as well as the reader's checks.

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "platform/render/Model.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace stackyard;
    Model model;
    if (!model.LoadFromMemory(std::span<const uint8_t>(data, size), "fuzz.glb").empty()) {
        return 0;
    }
    ModelPose pose;
    std::vector<glm::mat4> parts;
    for (const ModelClip& clip : model.clips) {
        for (float t : {0.0f, 0.37f, clip.length, clip.length * 1.5f}) {
            pose.Rest(model);
            pose.Blend(clip, t, 0.6f);
            pose.PartMatrices(model, parts);
        }
    }
    return 0;
}
