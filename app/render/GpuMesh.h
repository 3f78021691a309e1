#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <vector>

#include "app/render/GlObjects.h"
#include "app/render/VertexAttributes.h"

namespace stackyard::app {

// One vertex attribute of an interleaved vertex: `size` floats at `offset`.
struct VertexField {
    Attribute attribute;
    GLint size;
    size_t offset;
};

// A triangle mesh on the GPU, ready for instanced drawing: its vertex array
// reads the vertices' fields and, per instance, the instance buffer it was
// made with (see UploadMesh).
struct GpuMesh {
    GlVertexArray vertexArray;
    GlBuffer vertices;
    GlBuffer indices;
    GLsizei indexCount = 0;
    float bottom = 0.0f;  // lowest y: a blend-shape fill grows up from here
};

// The per-instance data every mesh is drawn with (see lit_vertex.glsl).
struct MeshInstance {
    float model[16];
    float normal[9];
    float color[4];
    float fill;
};

// Uploads `vertexCount` interleaved vertices of `stride` bytes and their
// 16-bit indices, and points the mesh's vertex array at them and at
// `instanceBuffer`'s MeshInstances. The one way a mesh reaches the GPU.
template <class Vertex>
GpuMesh UploadMesh(const std::vector<Vertex>& vertices, std::initializer_list<VertexField> fields,
                   const std::vector<uint16_t>& indices, GLuint instanceBuffer);

GpuMesh UploadMeshBytes(const void* vertices, size_t vertexCount, size_t stride,
                        std::initializer_list<VertexField> fields,
                        const std::vector<uint16_t>& indices, GLuint instanceBuffer);

template <class Vertex>
GpuMesh UploadMesh(const std::vector<Vertex>& vertices, std::initializer_list<VertexField> fields,
                   const std::vector<uint16_t>& indices, GLuint instanceBuffer) {
    return UploadMeshBytes(vertices.data(), vertices.size(), sizeof(Vertex), fields, indices,
                           instanceBuffer);
}

}  // namespace stackyard::app
