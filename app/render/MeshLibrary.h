#pragma once

#include <map>
#include <memory>
#include <vector>

#include "app/render/GpuMesh.h"
#include "platform/render/PrimitiveMesh.h"

namespace stackyard {
class Model;
}

namespace stackyard::app {

// Every mesh the scene is drawn with, on the GPU, each in a slot: the
// primitives in the first slots, a model's meshes after them from the first
// time the model is drawn. All share one instance buffer.
class MeshLibrary {
public:
    void Init();

    static int PrimitiveSlot(PrimitiveMesh kind);
    // The slot of a model's mesh, uploading the model's meshes the first time;
    // -1 when the model has no such mesh.
    int ModelSlot(const std::shared_ptr<const Model>& model, int mesh);
    size_t slotCount() const { return meshes_.size(); }

    // Draws `instances` of a slot's mesh with the program in use; `bottomUniform`
    // gets the mesh's lowest y, where a fill grows from.
    void Draw(int slot, const std::vector<MeshInstance>& instances, GLint bottomUniform);

private:
    // A model is kept alive here so a slot never outlives the data it was made from.
    struct UploadedModel {
        std::shared_ptr<const Model> model;
        int firstSlot = 0;
    };
    GlBuffer instanceBuffer_;
    std::vector<GpuMesh> meshes_;
    std::map<const Model*, UploadedModel> models_;
};

}  // namespace stackyard::app
