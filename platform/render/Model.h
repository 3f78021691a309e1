#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/content/ContentPath.h"
#include "platform/scene/AssetType.h"

namespace stackyard {

// A vertex of a model mesh. The colour's alpha is not transparency: it is how
// much the drawing renderer's material colour tints this vertex (1: fully, as
// a shirt takes a carrier's colour; 0: never, as skin or eyes).
struct ModelVertex {
    glm::vec3 position{0.0f};
    glm::vec3 normal{0.0f, 1.0f, 0.0f};
    glm::vec4 color{1.0f};
};

struct ModelMesh {
    std::vector<ModelVertex> vertices;
    std::vector<uint16_t> indices;  // triangles
};

// A part of a model: its rest placement under its parent and its mesh, if any.
struct ModelNode {
    std::string name;
    int parent = -1;  // always an earlier node
    int mesh = -1;
    glm::vec3 translation{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 scale{1.0f};
};

// How one part moves in a clip: keyed translation, rotation or scale.
struct ModelChannel {
    enum class Property { Translation, Rotation, Scale };
    int node = 0;
    Property property = Property::Rotation;
    bool step = false;              // hold each key instead of blending to the next
    std::vector<float> times;       // ascending seconds
    std::vector<glm::vec4> values;  // xyz (w unused) or a quaternion (x, y, z, w)
};

// A named motion of rigid parts, looping over its length.
struct ModelClip {
    std::string name;
    float length = 0.0f;
    std::vector<ModelChannel> channels;
};

// A model read from a binary glTF 2.0 file (.glb) with everything inside it:
// triangle meshes with positions, normals and optional vertex colours, a tree
// of parts, and clips that key the parts' placements (linear or step). The
// file is checked when content is loaded (a broken, truncated or unsupported
// file is one error naming it) and read for use the first time something asks
// for it. A model can reach nothing outside its own file: external buffers and
// images are refused.
class Model : public Asset {
    STACKYARD_ASSET(Model)
public:
    ContentPath path;

    std::vector<ModelMesh> meshes;
    std::vector<ModelNode> nodes;  // parents before their children
    std::vector<ModelClip> clips;

    // Reads `path`; empty on success, else one line naming the file.
    std::string Load();
    // Parses .glb bytes; `source` names them in the error. On failure the model
    // is left empty.
    std::string LoadFromMemory(std::span<const uint8_t> bytes, const std::string& source);

    // Reads `path` the first time it is asked (never again after a failure);
    // false while the model has nothing to show. `error` gets that first
    // failure only.
    bool EnsureLoaded(std::string* error = nullptr);

    bool loaded() const { return !nodes.empty(); }
    int FindNode(std::string_view name) const;
    const ModelClip* FindClip(std::string_view name) const;

    // The named file must read whole as a model this reader accepts.
    void CheckAuthored(AuthoredCheck& check) const override;

    static void Describe(Describer<Model>& d) { d.Field("path", &Model::path); }

private:
    bool loadTried_ = false;
};

// The placement a clip gives each of a model's parts at `seconds` (looping),
// blended into `pose` by `weight` (0 leaves it, 1 replaces what the clip keys).
struct ModelPose {
    std::vector<glm::vec3> translation;
    std::vector<glm::quat> rotation;
    std::vector<glm::vec3> scale;

    void Rest(const Model& model);
    void Blend(const ModelClip& clip, float seconds, float weight);
    // Each part's placement in the model's space, parents applied.
    void PartMatrices(const Model& model, std::vector<glm::mat4>& out) const;
};

}  // namespace stackyard
