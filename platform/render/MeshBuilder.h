#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace dk {

// Triangles of one primitive shape: interleaved position (3), normal (3), texture coordinate (2).
// Texture coordinates have v = 0 at the picture's top row.
struct MeshData {
    static constexpr int kFloatsPerVertex = 8;
    std::vector<float> vertices;
    std::vector<uint32_t> indices;

    size_t VertexCount() const { return vertices.size() / kFloatsPerVertex; }
    void AddVertex(float px, float py, float pz, float nx, float ny, float nz, float u, float v);
};

// Shapes in object units, centred on the origin (see MeshRenderer for what each size means). The
// unit shapes are scaled by the object's size when drawn; the torus and the net depend on ratios and
// are built for them.
namespace MeshBuilder {
MeshData UnitSphere(int slices = 32, int stacks = 16);   // diameter 1
MeshData UnitBox();                                      // edges 1, a full picture on every face
MeshData UnitQuad();                                     // 1 x 1 in the XY plane, normal -z
MeshData UnitCylinder(int slices = 32);                  // diameter 1, height 1, axis y, capped
// Ring in the XZ plane with the given ring radius and tube radius (object units).
MeshData Torus(float ringRadius, float tubeRadius, int ringSegments = 48, int tubeSegments = 12);
// Open cone from y = 0 (diameter 1) down to y = -1 (diameter bottomRatio), texture wrapped around.
MeshData Net(float bottomRatio, int slices = 24, int stacks = 6);
} // namespace MeshBuilder

} // namespace dk
