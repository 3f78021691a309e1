/*
 * Keeps meshes in one list and hands out their indices as slots: primitives first, then each
 * model's meshes, uploaded when first asked for. Init has to run before the rest, as the uploads
 * point at its instance buffer. Draw refills that one buffer for each call.
 */
#include "app/render/MeshLibrary.h"

#include "app/render/MeshData.h"
#include "platform/render/Model.h"

namespace stackyard::app {

namespace {

constexpr PrimitiveMesh kPrimitives[] = {PrimitiveMesh::Cube,     PrimitiveMesh::Sphere,
                                         PrimitiveMesh::Cylinder, PrimitiveMesh::Capsule,
                                         PrimitiveMesh::Plane,    PrimitiveMesh::Quad};

}  // namespace

void MeshLibrary::Init() {
    instanceBuffer_ = NewBuffer();
    // Old meshes point at the replaced instance buffer, and model entries hold slots into the
    // list, so both go together.
    meshes_.clear();
    models_.clear();
    for (PrimitiveMesh kind : kPrimitives) {
        const MeshData data = BuildPrimitiveMesh(kind);
        GpuMesh mesh = UploadMesh(data.vertices,
                                  {{Attribute::Position, 3, offsetof(MeshData::Vertex, position)},
                                   {Attribute::Normal, 3, offsetof(MeshData::Vertex, normal)}},
                                  data.indices, instanceBuffer_.id());
        mesh.bottom = data.bottom;
        meshes_.push_back(std::move(mesh));
    }
}

// Init uploads in table order, so the table index is the slot: Cylinder gives 2. A kind not in the
// table gets slot 0, the cube.
int MeshLibrary::PrimitiveSlot(PrimitiveMesh kind) {
    for (int k = 0; k < static_cast<int>(std::size(kPrimitives)); ++k) {
        if (kPrimitives[k] == kind) {
            return k;
        }
    }
    return 0;
}

int MeshLibrary::ModelSlot(const std::shared_ptr<const Model>& model, int mesh) {
    auto found = models_.find(model.get());
    if (found == models_.end()) {
        // The first slot is read before the uploads grow the list: after six primitives, a model
        // of three meshes takes slots 6 to 8.
        UploadedModel uploaded{model, static_cast<int>(meshes_.size())};
        for (const ModelMesh& data : model->meshes) {
            meshes_.push_back(
                UploadMesh(data.vertices,
                           {{Attribute::Position, 3, offsetof(ModelVertex, position)},
                            {Attribute::Normal, 3, offsetof(ModelVertex, normal)},
                            {Attribute::VertexColor, 4, offsetof(ModelVertex, color)}},
                           data.indices, instanceBuffer_.id()));
        }
        found = models_.emplace(model.get(), std::move(uploaded)).first;
    }
    // -1 means no such mesh; Draw doesn't check its slot, so callers must filter it out.
    if (mesh < 0 || static_cast<size_t>(mesh) >= model->meshes.size()) {
        return -1;
    }
    return found->second.firstSlot + mesh;
}

void MeshLibrary::Draw(int slot, const std::vector<MeshInstance>& instances, GLint bottomUniform) {
    const GpuMesh& mesh = meshes_[static_cast<size_t>(slot)];
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_.id());
    // New storage under the same buffer name, so the vertex arrays stay valid whatever the
    // instance count.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instances.size() * sizeof(MeshInstance)),
                 instances.data(), GL_STREAM_DRAW);
    // Goes to the program in use, which the caller must have bound.
    glUniform1f(bottomUniform, mesh.bottom);
    glBindVertexArray(mesh.vertexArray.id());
    glDrawElementsInstanced(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_SHORT, nullptr,
                            static_cast<GLsizei>(instances.size()));
}

}  // namespace stackyard::app
