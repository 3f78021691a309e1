/*
 * Turns interleaved vertices and 16-bit indices into a vertex array ready for instanced drawing. A
 * vertex array keeps, for each attribute, the buffer that was bound when its pointer was set, so
 * every buffer is bound just before the pointers that read it. The mesh owns its vertex and index
 * buffers, while the instance buffer belongs to the caller and must outlive the mesh's use.
 */
#include "app/render/GpuMesh.h"

namespace stackyard::app {

namespace {

// With a buffer bound, GL reads the pointer argument as a byte offset into it.
const void* Offset(size_t bytes) {
    return reinterpret_cast<const void*>(bytes);
}

// Points the instance attributes of the bound vertex array at the instance buffer.
void BindInstanceAttributes(GLuint instanceBuffer) {
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
    const auto attribute = [](GLuint location, GLint size, size_t offset) {
        glEnableVertexAttribArray(location);
        glVertexAttribPointer(location, size, GL_FLOAT, GL_FALSE, sizeof(MeshInstance),
                              Offset(offset));
        // Steps once per instance, not per vertex.
        glVertexAttribDivisor(location, 1);
    };
    // A matrix attribute takes one location per column: column 2 of the model matrix starts 2 * 4
    // * 4 = 32 bytes in.
    for (GLuint column = 0; column < 4; ++column) {
        attribute(Location(Attribute::Model0) + column, 4,
                  offsetof(MeshInstance, model) + column * 4 * sizeof(float));
    }
    for (GLuint column = 0; column < 3; ++column) {
        attribute(Location(Attribute::Normal0) + column, 3,
                  offsetof(MeshInstance, normal) + column * 3 * sizeof(float));
    }
    attribute(Location(Attribute::Color), 4, offsetof(MeshInstance, color));
    attribute(Location(Attribute::Fill), 1, offsetof(MeshInstance, fill));
}

}  // namespace

GpuMesh UploadMeshBytes(const void* vertices, size_t vertexCount, size_t stride,
                        std::initializer_list<VertexField> fields,
                        const std::vector<uint16_t>& indices, GLuint instanceBuffer) {
    GpuMesh mesh;
    mesh.indexCount = static_cast<GLsizei>(indices.size());
    mesh.vertexArray = NewVertexArray();
    glBindVertexArray(mesh.vertexArray.id());
    mesh.vertices = NewBuffer();
    glBindBuffer(GL_ARRAY_BUFFER, mesh.vertices.id());
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertexCount * stride), vertices,
                 GL_STATIC_DRAW);
    for (const VertexField& field : fields) {
        glEnableVertexAttribArray(Location(field.attribute));
        glVertexAttribPointer(Location(field.attribute), field.size, GL_FLOAT, GL_FALSE,
                              static_cast<GLsizei>(stride), Offset(field.offset));
    }
    mesh.indices = NewBuffer();
    // The index buffer binding is stored in the vertex array, so it has to happen while that is
    // bound.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, mesh.indices.id());
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(indices.size() * sizeof(uint16_t)), indices.data(),
                 GL_STATIC_DRAW);
    BindInstanceAttributes(instanceBuffer);
    glBindVertexArray(0);
    return mesh;
}

}  // namespace stackyard::app
