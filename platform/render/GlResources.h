#pragma once

#include "platform/engine/Resources.h"
#include "platform/render/Gl.h"
#include "platform/render/MeshBuilder.h"

#include <map>
#include <memory>
#include <string>
#include <utility>

namespace dk {

// A linked vertex + fragment program with cached uniform locations. Compile or link errors throw
// std::runtime_error with the driver's log.
class GlProgram {
public:
    GlProgram(const char* vertexSource, const char* fragmentSource);
    ~GlProgram();
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    void Use() const { glUseProgram(m_program); }
    GLint Uniform(const char* name);

private:
    GLuint m_program = 0;
    std::map<std::string, GLint> m_uniforms;
};

// One mesh on the GPU (vertex array, vertex and index buffers).
class GpuMesh {
public:
    explicit GpuMesh(const MeshData& data);
    ~GpuMesh();
    GpuMesh(const GpuMesh&) = delete;
    GpuMesh& operator=(const GpuMesh&) = delete;
    void Draw() const;

private:
    GLuint m_vao = 0, m_vbo = 0, m_ibo = 0;
    GLsizei m_count = 0;
};

// GL textures of sprites, made on first use and kept for the renderer's life (resources keep their
// sprites for the engine's life too, so a texture never outlives its picture's use). Pictures drawn in 3D
// repeat and have mipmaps; UI pictures clamp at their edges.
class TextureCache {
public:
    enum class Use { Ui, World };
    TextureCache() = default;
    ~TextureCache();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    // 0 for an empty sprite.
    GLuint Get(const std::shared_ptr<const Sprite>& sprite, Use use);
    size_t Size() const { return m_textures.size(); }

private:
    struct Entry {
        std::shared_ptr<const Sprite> sprite;
        GLuint texture = 0;
    };
    std::map<std::pair<const Sprite*, Use>, Entry> m_textures;
};

GLuint UploadTexture(int width, int height, const uint8_t* rgba, bool repeat, bool mipmaps);
// A one-channel texture (text coverage), clamped, linear.
GLuint UploadAlphaTexture(int width, int height, const uint8_t* alpha);

} // namespace dk
