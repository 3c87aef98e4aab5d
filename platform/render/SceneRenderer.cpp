/*
 * Turns the engine's visible MeshRenderers into draw calls of one shader program. Draw computes
 * their matrices, splits them into an opaque and a blended list, sorts the blended one, sets the
 * uniforms shared by the frame and draws the lists in that order. Meshes are built on first use
 * and shared under a text key, from which MeshFor reads the proportions back, so Key and MeshFor
 * must agree on its format. The texture cache is borrowed and has to outlive the renderer.
 */
#include "platform/render/SceneRenderer.h"

#include "platform/engine/Camera.h"
#include "platform/engine/Engine.h"
#include "platform/engine/MeshRenderer.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include <algorithm>
#include <cmath>
#include <vector>

namespace dk {

namespace {

// The attribute names must match those GlProgram binds, and the version line must stay first and
// unaltered for the browser replacement in Compile to find it.
const char* kVertex = R"(#version 330 core
in vec3 aPosition;
in vec3 aNormal;
in vec2 aUv;
uniform mat4 uViewProj;
uniform mat4 uModel;
uniform mat3 uNormalMatrix;
out vec3 vNormal;
out vec3 vWorld;
out vec2 vUv;
void main() {
    vec4 world = uModel * vec4(aPosition, 1.0);
    vWorld = world.xyz;
    vNormal = uNormalMatrix * aNormal;
    vUv = aUv;
    gl_Position = uViewProj * world;
}
)";

const char* kFragment = R"(#version 330 core
in vec3 vNormal;
in vec3 vWorld;
in vec2 vUv;
uniform vec4 uColor;
uniform sampler2D uTexture;
uniform int uTextured;
uniform vec3 uLightDir;  // towards the light, world space
uniform vec3 uCamera;
out vec4 fragColor;
void main() {
    vec4 base = uColor;
    if (uTextured == 1)
        base *= texture(uTexture, vUv);
    if (base.a < 0.04)
        discard;
    vec3 n = normalize(vNormal);
    vec3 toCamera = normalize(uCamera - vWorld);
    if (dot(n, toCamera) < 0.0)
        n = -n; // thin shapes (quads, nets) are lit on the side that is seen
    vec3 ambient = mix(vec3(0.32, 0.30, 0.30), vec3(0.55, 0.58, 0.66), n.y * 0.5 + 0.5);
    float diffuse = max(dot(n, uLightDir), 0.0);
    float specular = pow(max(dot(n, normalize(uLightDir + toCamera)), 0.0), 40.0) * 0.25;
    fragColor = vec4(base.rgb * (ambient + diffuse * 0.7) + vec3(specular), base.a);
}
)";

std::string Key(const MeshRenderer& mesh) {
    using Shape = MeshRenderer::Shape;
    switch (mesh.shape) {
    case Shape::Sphere: return "sphere";
    case Shape::Box: return "box";
    case Shape::Quad: return "quad";
    case Shape::Cylinder: return "cylinder";
    case Shape::Torus: {
        // Built at its real proportions: ring radius 0.5, tube relative to the ring diameter.
        const float ratio = mesh.size.x > 0.0f ? mesh.tubeRadius / mesh.size.x : 0.05f;
        // A tube radius of 0.009 and a size of 0.45 give the ratio 0.02 and the key "torus:20".
        // Rings that differ only in overall size share a mesh, and so do ratios equal to the
        // nearest thousandth.
        return "torus:" + std::to_string(static_cast<int>(std::lround(ratio * 1000.0f)));
    }
    case Shape::Net: {
        const float ratio = mesh.size.x > 0.0f ? mesh.size.z / mesh.size.x : 1.0f;
        // size.z is the bottom diameter: 0.27 under a top of 0.45 gives "net:600".
        return "net:" + std::to_string(static_cast<int>(std::lround(ratio * 1000.0f)));
    }
    }
    return "box";
}

// Scale from the unit mesh to the object's size.
glm::vec3 SizeScale(const MeshRenderer& mesh) {
    using Shape = MeshRenderer::Shape;
    switch (mesh.shape) {
    // One factor on all axes keeps the tube round; the mesh has ring diameter 1, so size.x becomes
    // the ring's diameter.
    case Shape::Torus: return glm::vec3(mesh.size.x);
    // A quad has no depth, but a zero here would make the model matrix impossible to invert for
    // the normals.
    case Shape::Quad: return glm::vec3(mesh.size.x, mesh.size.y, 1.0f);
    case Shape::Cylinder: return glm::vec3(mesh.size.x, mesh.size.y, mesh.size.x);
    case Shape::Net: return glm::vec3(mesh.size.x, mesh.size.y, mesh.size.x);
    default: return mesh.size;
    }
}

} // namespace

SceneRenderer::SceneRenderer(TextureCache& textures) : m_textures(textures), m_program(kVertex, kFragment) {}

const GpuMesh& SceneRenderer::MeshFor(const MeshRenderer& mesh) {
    const std::string key = Key(mesh);
    auto it = m_meshes.find(key);
    if (it != m_meshes.end())
        return *it->second;
    MeshData data;
    using Shape = MeshRenderer::Shape;
    switch (mesh.shape) {
    case Shape::Sphere: data = MeshBuilder::UnitSphere(); break;
    case Shape::Box: data = MeshBuilder::UnitBox(); break;
    case Shape::Quad: data = MeshBuilder::UnitQuad(); break;
    case Shape::Cylinder: data = MeshBuilder::UnitCylinder(); break;
    case Shape::Torus:
        // Skips the six characters of "torus:" and undoes the factor of 1000, so the mesh follows
        // the rounded ratio whichever object asks first.
        data = MeshBuilder::Torus(0.5f, std::stof(key.substr(6)) / 1000.0f);
        break;
    case Shape::Net: data = MeshBuilder::Net(std::stof(key.substr(4)) / 1000.0f); break;
    }
    // The map holds pointers and nothing is removed from it, so the returned reference stays valid
    // as more meshes are added.
    return *m_meshes.emplace(key, std::make_unique<GpuMesh>(data)).first->second;
}

void SceneRenderer::Draw(Engine& engine, int width, int height) {
    m_drawCalls = 0;
    glViewport(0, 0, width, height);
    Camera* camera = Camera::Main(engine);
    const glm::vec4 clear = camera ? camera->clearColor : glm::vec4(0.08f, 0.08f, 0.1f, 1.0f);
    glClearColor(clear.r, clear.g, clear.b, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (!camera)
        return;

    struct Item {
        const MeshRenderer* mesh;
        glm::mat4 model;
        float distance;
    };
    std::vector<Item> opaque, transparent;
    const glm::vec3 eye = camera->transform().Position();
    for (MeshRenderer* mesh : engine.FindObjectsOfType<MeshRenderer>()) {
        if (!mesh->visible || mesh->color.a <= 0.0f)
            continue;
        // The size is applied first, along the object's own axes, before its rotation and
        // position.
        const glm::mat4 model = glm::scale(mesh->transform().WorldMatrix(), SizeScale(*mesh));
        // Measured to the object's origin, so large or interlocking transparent shapes are ordered
        // only as wholes.
        const float distance = glm::length(glm::vec3(model[3]) - eye);
        const bool blended = mesh->color.a < 1.0f || mesh->shape == MeshRenderer::Shape::Net;
        (blended ? transparent : opaque).push_back({mesh, model, distance});
    }
    // Blending mixes with the colours already drawn, so farther objects must come first.
    std::sort(transparent.begin(), transparent.end(),
              [](const Item& a, const Item& b) { return a.distance > b.distance; });

    const glm::mat4 viewProj = camera->ProjectionMatrix() * camera->ViewMatrix();
    const glm::vec3 light = glm::normalize(glm::vec3(-0.35f, 0.85f, -0.4f));
    // glUniform calls act on the program in use, so this has to precede them.
    m_program.Use();
    glUniformMatrix4fv(m_program.Uniform("uViewProj"), 1, GL_FALSE, glm::value_ptr(viewProj));
    glUniform3fv(m_program.Uniform("uLightDir"), 1, glm::value_ptr(light));
    glUniform3fv(m_program.Uniform("uCamera"), 1, glm::value_ptr(eye));
    glUniform1i(m_program.Uniform("uTexture"), 0);
    glEnable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE); // the camera's view mirrors z, and thin shapes are seen from both sides
    glActiveTexture(GL_TEXTURE0);

    auto drawItem = [&](const Item& item) {
        const MeshRenderer& mesh = *item.mesh;
        glUniformMatrix4fv(m_program.Uniform("uModel"), 1, GL_FALSE, glm::value_ptr(item.model));
        // The inverse transpose keeps normals perpendicular under uneven scale: stretching x by 2
        // halves a normal's x. The shader restores the length.
        const glm::mat3 normal = glm::transpose(glm::inverse(glm::mat3(item.model)));
        glUniformMatrix3fv(m_program.Uniform("uNormalMatrix"), 1, GL_FALSE, glm::value_ptr(normal));
        glUniform4fv(m_program.Uniform("uColor"), 1, glm::value_ptr(mesh.color));
        GLuint texture = 0;
        if (!mesh.texture.empty())
            texture = m_textures.Get(engine.resources().LoadSprite(mesh.texture), TextureCache::Use::World);
        // Texture 0, from an empty name or an empty sprite, makes the shader use the plain colour.
        glUniform1i(m_program.Uniform("uTextured"), texture ? 1 : 0);
        glBindTexture(GL_TEXTURE_2D, texture);
        MeshFor(mesh).Draw();
        ++m_drawCalls;
    };
    // Without blending the depth test settles what is seen, so opaque objects need no sorting.
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    for (const Item& item : opaque)
        drawItem(item);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    for (const Item& item : transparent)
        drawItem(item);
    // Keeps later index buffer binds from altering the mesh drawn last.
    glBindVertexArray(0);
}

} // namespace dk
