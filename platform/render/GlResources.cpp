/*
 * Wraps the OpenGL objects the renderers draw with: linked programs, mesh buffers and textures.
 * Shader text passes through Compile and Require into a program, mesh data is copied once into
 * static buffers, and pixel arrays become textures that the caller owns, except those TextureCache
 * makes and deletes itself. Attribute slots 0, 1 and 2 join programs to meshes: GlProgram binds
 * them by name and GpuMesh fills the same numbers. The GL calls, those in destructors included,
 * need the context to be current.
 */
#include "platform/render/GlResources.h"

#include <stdexcept>
#include <string>

namespace dk {

namespace {
// Throws `failure` with the driver's log when `object` did not pass `step` (a compile or link status);
// the object is deleted first. The GL calls are those of shaders or of programs.
template <class QueryStatus, class ReadLog, class Delete>
void Require(GLuint object, GLenum step, QueryStatus queryStatus, ReadLog readLog, Delete destroy,
             const char* failure) {
    // Starting at 0 makes a query that writes nothing count as a failure.
    GLint ok = 0;
    queryStatus(object, step, &ok);
    if (ok)
        return;
    char log[2048];
    // The log belongs to the object, so it is read before the object is destroyed; text beyond
    // 2047 characters is cut off.
    readLog(object, sizeof log, nullptr, log);
    destroy(object);
    throw std::runtime_error(std::string(failure) + log);
}

GLuint Compile(GLenum kind, const char* source) {
    GLuint shader = glCreateShader(kind);
#ifdef __EMSCRIPTEN__
    // WebGL2 takes GLSL ES 3.00: the shaders are written for 3.30 core, which differs only in the
    // version line and the default precision.
    std::string es = source;
    const std::string desktopVersion = "#version 330 core";
    // A search limited to position 0 matches only at the very start, so a source with another
    // first line passes through unchanged.
    if (es.rfind(desktopVersion, 0) == 0)
        es.replace(0, desktopVersion.size(), "#version 300 es\nprecision highp float;");
    // The pointer leads into es, which has to stay alive until glShaderSource has copied the text.
    source = es.c_str();
#endif
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    Require(shader, GL_COMPILE_STATUS, glGetShaderiv, glGetShaderInfoLog, glDeleteShader,
            "shader does not compile: ");
    return shader;
}
} // namespace

GlProgram::GlProgram(const char* vertexSource, const char* fragmentSource) {
    const GLuint vs = Compile(GL_VERTEX_SHADER, vertexSource);
    const GLuint fs = Compile(GL_FRAGMENT_SHADER, fragmentSource);
    m_program = glCreateProgram();
    glAttachShader(m_program, vs);
    glAttachShader(m_program, fs);
    // Attribute locations take effect at the next link, so they are bound before glLinkProgram.
    glBindAttribLocation(m_program, 0, "aPosition");
    glBindAttribLocation(m_program, 1, "aNormal");
    glBindAttribLocation(m_program, 2, "aUv");
    glLinkProgram(m_program);
    // GL keeps an attached shader until its program is deleted, so the names can be given up here.
    glDeleteShader(vs);
    glDeleteShader(fs);
    // A throw leaves the constructor, so the destructor does not run; Require deletes the program
    // instead.
    Require(m_program, GL_LINK_STATUS, glGetProgramiv, glGetProgramInfoLog, glDeleteProgram,
            "shader program does not link: ");
}

GlProgram::~GlProgram() {
    glDeleteProgram(m_program);
}

GLint GlProgram::Uniform(const char* name) {
    auto it = m_uniforms.find(name);
    if (it != m_uniforms.end())
        return it->second;
    const GLint location = glGetUniformLocation(m_program, name);
    // A name the program does not use yields -1, which is cached as well; glUniform calls ignore
    // that location.
    m_uniforms.emplace(name, location);
    return location;
}

GpuMesh::GpuMesh(const MeshData& data) : m_count(static_cast<GLsizei>(data.indices.size())) {
    glGenVertexArrays(1, &m_vao);
    glBindVertexArray(m_vao);
    glGenBuffers(1, &m_vbo);
    glBindBuffer(GL_ARRAY_BUFFER, m_vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.vertices.size() * sizeof(float)),
                 data.vertices.data(), GL_STATIC_DRAW);
    glGenBuffers(1, &m_ibo);
    // The vertex array records the index buffer binding, so it has to be bound at this point. The
    // vertex buffer is recorded later, by each glVertexAttribPointer.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.indices.size() * sizeof(uint32_t)),
                 data.indices.data(), GL_STATIC_DRAW);
    // Eight floats make 32 bytes per vertex, with the normal at byte 12 and the texture coordinate
    // at byte 24.
    const GLsizei stride = MeshData::kFloatsPerVertex * sizeof(float);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(0));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(3 * sizeof(float)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(6 * sizeof(float)));
    glBindVertexArray(0);
}

GpuMesh::~GpuMesh() {
    glDeleteBuffers(1, &m_ibo);
    glDeleteBuffers(1, &m_vbo);
    glDeleteVertexArrays(1, &m_vao);
}

// Leaves the vertex array bound; the program, uniforms and textures must be set beforehand.
void GpuMesh::Draw() const {
    glBindVertexArray(m_vao);
    glDrawElements(GL_TRIANGLES, m_count, GL_UNSIGNED_INT, nullptr);
}

GLuint UploadTexture(int width, int height, const uint8_t* rgba, bool repeat, bool mipmaps) {
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    const GLint wrap = repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    if (mipmaps) {
        glGenerateMipmap(GL_TEXTURE_2D);
        // This filter needs the full mipmap chain; without it the texture would be incomplete and
        // could not be sampled properly.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    } else {
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    }
    return texture;
}

GLuint UploadAlphaTexture(int width, int height, const uint8_t* alpha) {
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    // Rows are packed without padding: at width 5 the default alignment of 4 would step 8 bytes
    // per row and skew the picture.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, width, height, 0, GL_RED, GL_UNSIGNED_BYTE, alpha);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    return texture;
}

TextureCache::~TextureCache() {
    for (auto& [key, entry] : m_textures)
        glDeleteTextures(1, &entry.texture);
}

GLuint TextureCache::Get(const std::shared_ptr<const Sprite>& sprite, Use use) {
    if (!sprite || sprite->Empty())
        return 0;
    // The entry shares ownership of the sprite, so its address cannot be reused for another one
    // while it serves as a key. One sprite used both ways gets two textures.
    auto key = std::make_pair(sprite.get(), use);
    auto it = m_textures.find(key);
    if (it != m_textures.end())
        return it->second.texture;
    const bool world = use == Use::World;
    Entry entry{sprite, UploadTexture(sprite->width, sprite->height, sprite->rgba.data(), world, world)};
    m_textures.emplace(key, entry);
    return entry.texture;
}

} // namespace dk
