/*
 * Draws meshes, shadows, the sky and an edge-smoothing pass through OpenGL, creating GL copies of
 * resources when a draw first needs them. Each copy sits in its resource's own slot; meshes and
 * textures are uploaded again when their version changes. Programs remember the uniform values
 * they hold so repeated draws can skip them, while texture bindings belong to the context and are
 * renewed per draw. A frame runs from BeginFrame to EndScene, and caster draws belong between
 * BeginShadowPass and EndShadowPass, which returns to the target BeginFrame chose.
 */
#include "engine/render/GlDevice.h"

#include "engine/core/Log.h"
#include "engine/render/FrameUniforms.h"
#include "engine/render/GpuResource.h"
#include "engine/render/Image.h"
#include "engine/render/Material.h"
#include "engine/render/MaterialPropertyBlock.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshInstance.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture2D.h"
#include "engine/render/Texture3D.h"

#include <epoxy/gl.h>
#include <glm/common.hpp>
#include <glm/exponential.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <glm/mat3x3.hpp>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

// The GL copy of a mesh. The mesh owns it and may outlive the device, so the destructor makes GL
// calls only while the device's lifetime token is alive.
class GlDevice::GlMesh final : public GpuResource {
public:
    explicit GlMesh(const LifetimeToken& device) {
        owner = device.Watch();
        glGenVertexArrays(1, &vao);
        glGenBuffers(1, &vbo);
        glGenBuffers(1, &ebo);
    }
    ~GlMesh() override {
        if (!owner.IsAlive()) return;
        glDeleteBuffers(1, &ebo);
        glDeleteBuffers(1, &vbo);
        glDeleteVertexArrays(1, &vao);
    }
    // The vertex array records the attribute layout and the index buffer binding, so a draw needs
    // to bind only vao.
    GLuint vao = 0, vbo = 0, ebo = 0;
    GLsizei indexCount = 0;
    // Channel inputs enabled on the vertex array by the last upload.
    std::vector<GLuint> channelLocations;
};

// The GL copy of a 2D or 3D texture, under the same lifetime rule as GlMesh. For a 2D texture
// depth stays 0.
class GlDevice::GlTexture final : public GpuResource {
public:
    explicit GlTexture(const LifetimeToken& device) {
        owner = device.Watch();
        glGenTextures(1, &id);
    }
    ~GlTexture() override {
        if (owner.IsAlive()) glDeleteTextures(1, &id);
    }
    GLuint id = 0;
    // What the GL storage was made for; an upload of the same shape replaces the texels only.
    int width = 0, height = 0, depth = 0;
    // Zero matches no format the uploads compare with, so the first upload takes the path that
    // allocates storage.
    GLenum internalFormat = 0;
};

// A linked program together with a record of the uniform values last sent to it. The record is
// right only while those uniforms are written through the device methods that update it; a direct
// glUniform call elsewhere would leave it stale.
class GlDevice::GlProgram final : public GpuResource {
public:
    // No GL object is made here: id stays 0 until both stages have compiled, which is why the
    // destructor tests it.
    explicit GlProgram(const LifetimeToken& device) { owner = device.Watch(); }
    ~GlProgram() override {
        if (owner.IsAlive() && id) glDeleteProgram(id);
    }
    // Looks a uniform up by name and remembers the answer, including -1 for a name the program
    // does not use. GL ignores a set to location -1, so callers need not check.
    GLint Location(const std::string& name) {
        auto it = _locations.find(name);
        if (it != _locations.end()) return it->second;
        const GLint loc = glGetUniformLocation(id, name.c_str());
        _locations.emplace(name, loc);
        return loc;
    }
    // The uniforms every draw sets, looked up once after the link.
    void FindFixedLocations() {
        auto at = [&](const char* name) { return glGetUniformLocation(id, name); };
        // The initialiser is positional: this list must keep the same order as the members of
        // Fixed. All of them are GLint, so a swapped pair would compile and send values to the
        // wrong uniforms.
        fixed = {at("uModel"),      at("uNormalMatrix"),   at("uShading"),    at("uRim"),
                 at("uMainTex"),    at("uGroundAmbient"),  at("uFogDisplay"), at("uFogScaleOffset"),
                 at("uShadowOn"),   at("uShadowViewProj"), at("uShadowMap"),  at("uView"),
                 at("uProjection"), at("uCameraPos"),      at("uLightDir"),   at("uLightColor"),
                 at("uAmbient"),    at("uLightViewProj")};
    }
    GLuint id = 0;
    // Set when a stage or the link fails. The failed program stays in its slot, so the error is
    // logged once and later draws skip the shader instead of compiling it again.
    bool failed = false;
    // Locations of the uniforms the device itself sets. A value of -1 means the shader lacks that
    // uniform; a few are tested to save work, the others rely on GL ignoring -1.
    struct Fixed {
        GLint model, normalMatrix, shading, rim, mainTex;
        GLint groundAmbient, fogDisplay, fogScaleOffset, shadowOn, shadowViewProj, shadowMap, view, projection,
            cameraPos, lightDir, lightColor, ambient, lightViewProj;
    } fixed{};
    // What the program's uniforms hold already (uniforms stay with the program between draws),
    // so a run of draws with one material sets its values once.
    bool hasFrame = false;
    // Meaningful only once hasFrame is true; before that it holds defaults that were never sent to
    // GL.
    FrameUniforms frame;
    bool hasValues = false;
    // Identify the material and property block whose values are loaded. A blockStamp of 0 stands
    // for a draw without a block.
    uint64_t materialStamp = 0, blockStamp = 0;
    // Starting at -1 makes a first shading value of 0 count as a change, so it is sent and
    // recorded. The rim below starts at -1 for the same reason.
    int shading = -1;
    float rim = -1.0f;
    bool hasLightViewProj = false;
    glm::mat4 lightViewProj{0.0f};

private:
    // Holds locations for the names that materials, blocks and the full-screen passes use, filled
    // on demand by Location.
    std::unordered_map<std::string, GLint> _locations;
};

namespace {

// Kept apart from the units materials use, which count up from 0.
constexpr GLint kShadowUnit = 15;

// Shadow casters need only their position; the normal and uv inputs of the same vertex array go
// unused.
constexpr const char* kDepthVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
uniform mat4 uModel;
uniform mat4 uLightViewProj;
void main() { gl_Position = uLightViewProj * uModel * vec4(aPosition, 1.0); }
)";

// A mat4 input takes four consecutive locations, here 3 to 6, which must match the columns
// BindInstances sets up.
constexpr const char* kDepthInstancedVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 3) in mat4 aModel;
uniform mat4 uLightViewProj;
void main() { gl_Position = uLightViewProj * aModel * vec4(aPosition, 1.0); }
)";

// Empty because depth is written without the fragment stage's help and the shadow framebuffer has
// no colour attachment.
constexpr const char* kDepthFragment = R"(#version 330 core
void main() {}
)";

// One triangle over the whole frame, at the far plane.
constexpr const char* kSkyVertex = R"(#version 330 core
out float vHeight;
void main() {
    vec2 p = vec2((gl_VertexID & 1) * 4.0 - 1.0, (gl_VertexID >> 1) * 4.0 - 1.0);
    vHeight = p.y * 0.5 + 0.5;
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

// vHeight runs from 0 at the bottom of the frame to 1 at the top. The smoothstep holds each end
// colour longer than a straight ramp would: a quarter of the way up, the top colour's share is
// 0.15625, not 0.25.
constexpr const char* kSkyFragment = R"(#version 330 core
in float vHeight;
uniform vec4 uTop;
uniform vec4 uHorizon;
out vec4 fragColor;
void main() { fragColor = mix(uHorizon, uTop, smoothstep(0.0, 1.0, vHeight)); }
)";

// Edge smoothing: where the luma of the pixel and its four neighbours spans more than the
// threshold, blend towards the neighbour across the edge (a linear tap half a texel over).
constexpr const char* kEdgeFragment = R"(#version 330 core
uniform sampler2D uScene;
uniform vec2 uTexel;
out vec4 fragColor;
float Luma(vec3 c) { return dot(c, vec3(0.299, 0.587, 0.114)); }
void main() {
    vec2 uv = gl_FragCoord.xy * uTexel;
    vec3 m = texture(uScene, uv).rgb;
    float lm = Luma(m);
    float n = Luma(textureOffset(uScene, uv, ivec2(0, 1)).rgb);
    float s = Luma(textureOffset(uScene, uv, ivec2(0, -1)).rgb);
    float e = Luma(textureOffset(uScene, uv, ivec2(1, 0)).rgb);
    float w = Luma(textureOffset(uScene, uv, ivec2(-1, 0)).rgb);
    float lo = min(lm, min(min(n, s), min(e, w)));
    float hi = max(lm, max(max(n, s), max(e, w)));
    if (hi - lo < max(0.06, hi * 0.15)) {
        fragColor = vec4(m, 1.0);
        return;
    }
    bool across = abs(n + s - 2.0 * lm) >= abs(e + w - 2.0 * lm);
    vec2 step = across ? vec2(0.0, uTexel.y) : vec2(uTexel.x, 0.0);
    float a = across ? n : e, b = across ? s : w;
    if (abs(b - lm) > abs(a - lm)) step = -step;
    fragColor = vec4(texture(uScene, uv + step * 0.5).rgb, 1.0);
}
)";

// Compiles one stage and returns its GL name, or 0 after logging the failure and deleting the
// shader object. The driver's message is cut to fit the buffer, which includes the closing zero.
GLuint Compile(GLenum stage, const std::string& source, const std::string& shaderName) {
    GLuint s = glCreateShader(stage);
    const char* text = source.c_str();
    glShaderSource(s, 1, &text, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetShaderInfoLog(s, sizeof(log), nullptr, log);
        Log::Error("Shader '{}': {} stage does not compile: {}", shaderName,
                   stage == GL_VERTEX_SHADER ? "vertex" : "fragment", log);
        glDeleteShader(s);
        return 0;
    }
    return s;
}

}  // namespace

// Compares the identity of the lifetime token, not just whether a copy exists. A copy made by
// another device fails the test, and Prepare then replaces it instead of using names that mean
// nothing in this context.
bool GlDevice::Owns(const GpuSlot& slot) const {
    return slot.resource && slot.resource->owner.Get() == &_lifetime;
}

// The 1×1 texture stands in wherever a material has no texture to give. Its GL copy is made by
// Prepare at first use, like that of any other texture.
GlDevice::GlDevice() : _white(std::make_unique<Texture2D>(1, 1)) {}

// The GL context must still be current here, since the GL names are deleted directly. Copies held
// by meshes, textures and shaders that live on are not touched; their own destructors see the dead
// token and skip GL.
GlDevice::~GlDevice() {
    // The white texture's and the device's shaders' copies go first, while the device still
    // counts as alive.
    _white.reset();
    _depthShader.reset();
    _depthInstancedShader.reset();
    _skyShader.reset();
    if (_instanceBuffer) glDeleteBuffers(1, &_instanceBuffer);
    if (_shadowFramebuffer) glDeleteFramebuffers(1, &_shadowFramebuffer);
    if (_shadowTexture) glDeleteTextures(1, &_shadowTexture);
    if (_emptyVao) glDeleteVertexArrays(1, &_emptyVao);
    _edgeShader.reset();
    if (_sceneFramebuffer) glDeleteFramebuffers(1, &_sceneFramebuffer);
    if (_sceneColour) glDeleteTextures(1, &_sceneColour);
    if (_sceneDepth) glDeleteRenderbuffers(1, &_sceneDepth);
}

// Starts a frame of the given size in pixels. With edge smoothing on and a non-empty size, the
// scene goes to an off-screen target that EndScene later filters into the window; otherwise it
// goes straight to framebuffer 0.
void GlDevice::BeginFrame(glm::ivec2 size) {
    _size = size;
    _sceneTarget = 0;
    if (_edgeSmoothing && size.x > 0 && size.y > 0) {
        EnsureSceneTarget(size);
        _sceneTarget = _sceneFramebuffer;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, _sceneTarget);
    glViewport(0, 0, size.x, size.y);
    // The state is set outright, without consulting the cached flags, so _culling and
    // _clockwiseFronts agree with GL again whatever happened between frames. SetCulling and
    // SetClockwiseFronts skip calls on the strength of those flags.
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDepthMask(GL_TRUE);
    glEnable(GL_CULL_FACE);
    _culling = true;
    glCullFace(GL_BACK);
    glFrontFace(GL_CCW);
    _clockwiseFronts = false;
    glDisable(GL_BLEND);
    glDisable(GL_SCISSOR_TEST);
}

// Clears the target that is bound. glClear obeys the depth mask and the scissor, so it needs the
// writable depth and disabled scissor that BeginFrame sets.
void GlDevice::Clear(const glm::vec4& colour) {
    glClearColor(colour.r, colour.g, colour.b, colour.a);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

// Returns the mesh's GL copy, creating or refilling it if needed. The cast is sound because this
// function is what fills a mesh's slot, and Owns has ruled out a copy from another device.
GlDevice::GlMesh* GlDevice::Prepare(const Mesh& mesh) {
    GpuSlot& slot = mesh.Gpu();
    if (!Owns(slot)) slot.resource = std::make_unique<GlMesh>(_lifetime);
    auto* gl = static_cast<GlMesh*>(slot.resource.get());
    // An unchanged version skips the whole upload, so edits to a mesh reach the screen only if
    // they change its version.
    if (gl->uploadedVersion == mesh.Version()) return gl;

    // One buffer: the vertices, then each channel's values end to end.
    const size_t vertexBytes = mesh.Vertices().size() * sizeof(Vertex);
    // With 100 vertices of 32 bytes and two channels of 2 and 1 floats per vertex, the vertices
    // take 3200 bytes, the channels start at 3200 and 4000, and the total is 4400.
    size_t total = vertexBytes;
    for (const VertexChannel& c : mesh.Channels()) total += c.values.size() * sizeof(float);
    // The vertex array must be bound first: the index buffer binding and the attribute setup below
    // are recorded in whichever one is current.
    glBindVertexArray(gl->vao);
    glBindBuffer(GL_ARRAY_BUFFER, gl->vbo);
    // Allocates the full size without data; the vertices and then each channel are copied into
    // their own ranges.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(total), nullptr, GL_STATIC_DRAW);
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(vertexBytes), mesh.Vertices().data());
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gl->ebo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.Indices().size() * sizeof(uint32_t)),
                 mesh.Indices().data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<const void*>(offsetof(Vertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<const void*>(offsetof(Vertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<const void*>(offsetof(Vertex, uv)));
    // Inputs of the previous upload are switched off before the new ones go on. A channel the mesh
    // has since dropped would otherwise keep reading at an offset that now holds something else.
    for (GLuint location : gl->channelLocations) glDisableVertexAttribArray(location);
    gl->channelLocations.clear();
    size_t offset = vertexBytes;
    for (const VertexChannel& c : mesh.Channels()) {
        const size_t bytes = c.values.size() * sizeof(float);
        glBufferSubData(GL_ARRAY_BUFFER, static_cast<GLintptr>(offset), static_cast<GLsizeiptr>(bytes),
                        c.values.data());
        const auto location = static_cast<GLuint>(c.location);
        glEnableVertexAttribArray(location);
        // The values of a channel are packed tightly, so the stride is just its component count
        // times the float size. The pointer argument is a byte offset into the bound buffer.
        glVertexAttribPointer(location, c.components, GL_FLOAT, GL_FALSE,
                              static_cast<GLsizei>(c.components * sizeof(float)),
                              reinterpret_cast<const void*>(offset));
        gl->channelLocations.push_back(location);
        offset += bytes;
    }
    // Unbinding keeps a later index buffer bind from being recorded in this mesh's vertex array.
    glBindVertexArray(0);
    gl->indexCount = static_cast<GLsizei>(mesh.Indices().size());
    gl->uploadedVersion = mesh.Version();
    return gl;
}

// Returns the texture's GL copy, uploading if the version changed. An upload binds the texture to
// whichever unit is active, so callers that care select their unit before calling.
GlDevice::GlTexture* GlDevice::Prepare(const Texture2D& texture) {
    GpuSlot& slot = texture.Gpu();
    if (!Owns(slot)) slot.resource = std::make_unique<GlTexture>(_lifetime);
    auto* gl = static_cast<GlTexture*>(slot.resource.get());
    if (gl->uploadedVersion == texture.Version()) return gl;

    const bool r8 = texture.Format() == ETextureFormat::R8;
    const GLenum internalFormat = r8 ? GL_R8 : GL_RGBA8;
    const GLenum format = r8 ? GL_RED : GL_RGBA;
    glBindTexture(GL_TEXTURE_2D, gl->id);
    // Rows are tightly packed. With GL's default alignment of 4, an R8 texture 5 texels wide would
    // be read as 8 bytes per row instead of 5, skewing the picture.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // The same shape and format reuse the existing storage; any difference allocates anew and
    // records the new shape for next time.
    if (gl->width == texture.Width() && gl->height == texture.Height() && gl->internalFormat == internalFormat) {
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, texture.Width(), texture.Height(), format, GL_UNSIGNED_BYTE,
                        texture.Bytes().data());
    } else {
        glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(internalFormat), texture.Width(), texture.Height(), 0, format,
                     GL_UNSIGNED_BYTE, texture.Bytes().data());
        gl->width = texture.Width();
        gl->height = texture.Height();
        gl->internalFormat = internalFormat;
    }
    // Filter and wrap are applied only along with an upload. Neither filter choice uses mipmaps,
    // so level 0 alone makes the texture complete.
    const GLint filter = texture.Filter() == EFilterMode::Point ? GL_NEAREST : GL_LINEAR;
    const GLint wrap = texture.Wrap() == EWrapMode::Clamp ? GL_CLAMP_TO_EDGE : GL_REPEAT;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    gl->uploadedVersion = texture.Version();
    return gl;
}

// Returns the linked program, or null if it cannot be used. Unlike meshes and textures there is no
// version check: the sources are compiled once per device.
GlDevice::GlProgram* GlDevice::Prepare(const Shader& shader) {
    GpuSlot& slot = shader.Gpu();
    if (Owns(slot)) {
        auto* gl = static_cast<GlProgram*>(slot.resource.get());
        return gl->failed ? nullptr : gl;
    }
    auto program = std::make_unique<GlProgram>(_lifetime);
    GLuint vs = Compile(GL_VERTEX_SHADER, shader.VertexSource(), shader.Name());
    // Both stages are compiled even if the first fails, so one run logs the errors of both.
    GLuint fs = Compile(GL_FRAGMENT_SHADER, shader.FragmentSource(), shader.Name());
    if (vs && fs) {
        program->id = glCreateProgram();
        glAttachShader(program->id, vs);
        glAttachShader(program->id, fs);
        glLinkProgram(program->id);
        GLint ok = 0;
        glGetProgramiv(program->id, GL_LINK_STATUS, &ok);
        if (!ok) {
            char log[2048] = {};
            glGetProgramInfoLog(program->id, sizeof(log), nullptr, log);
            Log::Error("Shader '{}' does not link: {}", shader.Name(), log);
            program->failed = true;
        } else {
            program->FindFixedLocations();
        }
    } else {
        program->failed = true;
    }
    // Deleting an attached shader only marks it; GL keeps it until the program goes. On a failed
    // build this frees the stage that did compile.
    if (vs) glDeleteShader(vs);
    if (fs) glDeleteShader(fs);
    slot.resource = std::move(program);
    auto* gl = static_cast<GlProgram*>(slot.resource.get());
    return gl->failed ? nullptr : gl;
}

// --- Uniforms

void GlDevice::SetFrameUniforms(GlProgram& program, const FrameUniforms& frame) {
    // The program must already be in use, because glUniform calls act on the current program.
    const GlProgram::Fixed& at = program.fixed;
    if (at.shadowMap >= 0) {
        EnsureShadowMap(_shadowSize > 0 ? _shadowSize : 1);
        glActiveTexture(GL_TEXTURE0 + kShadowUnit);
        glBindTexture(GL_TEXTURE_2D, _shadowTexture);
    }
    // The shadow map is bound above this return because another draw may have changed the unit's
    // binding, while uniform values stay with the program.
    if (program.hasFrame && program.frame == frame) return;
    program.hasFrame = true;
    program.frame = frame;
    glUniform3fv(at.groundAmbient, 1, glm::value_ptr(frame.groundAmbient));
    // The fog as the fragment stages use it: its colour encoded for display and the distance
    // mapped to 0..1 by one multiply-add (both zero without fog).
    const glm::vec3 fogDisplay = glm::pow(glm::max(frame.fogColor, glm::vec3(0.0f)), glm::vec3(1.0f / 2.2f));
    glUniform3fv(at.fogDisplay, 1, glm::value_ptr(fogDisplay));
    // With fog from 20 to 100 the scale is 0.0125 and the offset -0.25, so distance 60 gives 60 ×
    // 0.0125 - 0.25 = 0.5. A span of zero or less sends two zeros, which also avoids the division.
    const float fogSpan = frame.fogEnd - frame.fogStart;
    glUniform2f(at.fogScaleOffset, fogSpan > 0.0f ? 1.0f / fogSpan : 0.0f,
                fogSpan > 0.0f ? -frame.fogStart / fogSpan : 0.0f);
    glUniform1i(at.shadowOn, frame.shadowed ? 1 : 0);
    glUniformMatrix4fv(at.shadowViewProj, 1, GL_FALSE, glm::value_ptr(frame.shadowViewProj));
    if (at.shadowMap >= 0) glUniform1i(at.shadowMap, kShadowUnit);
    glUniformMatrix4fv(at.view, 1, GL_FALSE, glm::value_ptr(frame.view));
    glUniformMatrix4fv(at.projection, 1, GL_FALSE, glm::value_ptr(frame.projection));
    glUniform3fv(at.cameraPos, 1, glm::value_ptr(frame.cameraPosition));
    glUniform3fv(at.lightDir, 1, glm::value_ptr(frame.lightDirection));
    glUniform3fv(at.lightColor, 1, glm::value_ptr(frame.lightColor));
    glUniform3fv(at.ambient, 1, glm::value_ptr(frame.ambient));
}

// Sends the material's values, then the block's, to the program in use. The stamps decide whether
// plain values are sent at all; this relies on a stamp changing whenever its values do.
void GlDevice::SetMaterialValues(GlProgram& program, const Material& material, const MaterialPropertyBlock* block) {
    const auto shading = static_cast<GLint>(material.Shading());
    if (shading != program.shading) {
        glUniform1i(program.fixed.shading, shading);
        program.shading = shading;
    }
    if (material.Rim() != program.rim) {
        glUniform1f(program.fixed.rim, material.Rim());
        program.rim = material.Rim();
    }
    const uint64_t blockStamp = block ? block->Stamp() : 0;
    const bool upload =
        !program.hasValues || program.materialStamp != material.Stamp() || program.blockStamp != blockStamp;
    program.hasValues = true;
    program.materialStamp = material.Stamp();
    program.blockStamp = blockStamp;
    // One unit counter runs through the material, the block and the white fallback, so no two
    // textures of a draw share a unit.
    TextureUnits units;
    SetValues(program, material, units, upload);
    // The block comes second so that it overrides the material. If both set uMainTex, the
    // material's may sit in unit 0 and the block's in unit 1; the sampler is set twice and ends at
    // 1.
    if (block) SetValues(program, *block, units, upload);
    BindWhiteMainTex(program, units, upload);
}

// Walks the properties in order. Textures are bound on each draw even when upload is false,
// because units are shared by all programs; the sampler's unit number is a uniform and is sent
// only on upload.
void GlDevice::SetValues(GlProgram& program, const ShaderValues& values, TextureUnits& units, bool upload) {
    for (const ShaderProperty& p : values.Properties()) {
        if (const auto* t = std::get_if<std::shared_ptr<Texture2D>>(&p.value)) {
            // The unit is selected before Prepare runs, since an upload binds the texture to the
            // active unit and would otherwise displace another texture of this draw.
            glActiveTexture(GL_TEXTURE0 + units.next);
            // A null 2D texture is replaced by the white one and still takes a unit.
            glBindTexture(GL_TEXTURE_2D, Prepare(*t ? **t : *_white)->id);
            if (upload) glUniform1i(program.Location(p.name), units.next);
            ++units.next;
            if (p.name == "uMainTex") units.mainTexSet = true;
            continue;
        }
        // A null 3D texture does not enter this branch and matches none of the value types below,
        // so it takes no unit and sends nothing.
        if (const auto* t3 = std::get_if<std::shared_ptr<Texture3D>>(&p.value); t3 && *t3) {
            glActiveTexture(GL_TEXTURE0 + units.next);
            glBindTexture(GL_TEXTURE_3D, Prepare(**t3)->id);
            if (upload) glUniform1i(program.Location(p.name), units.next);
            ++units.next;
            continue;
        }
        if (!upload) continue;
        const GLint l = program.Location(p.name);
        if (const auto* f = std::get_if<float>(&p.value)) {
            glUniform1f(l, *f);
        } else if (const auto* i = std::get_if<int>(&p.value)) {
            glUniform1i(l, *i);
        } else if (const auto* v2 = std::get_if<glm::vec2>(&p.value)) {
            glUniform2fv(l, 1, glm::value_ptr(*v2));
        } else if (const auto* v4 = std::get_if<glm::vec4>(&p.value)) {
            glUniform4fv(l, 1, glm::value_ptr(*v4));
        } else if (const auto* m = std::get_if<glm::mat4>(&p.value)) {
            glUniformMatrix4fv(l, 1, GL_FALSE, glm::value_ptr(*m));
        }
    }
}

// Covers shaders that sample uMainTex when neither the material nor the block sets it. The unit
// counter is not advanced because nothing is bound after this. Without an upload, the sampler
// still points here, as equal stamps stand for the same property list and so the same unit count.
void GlDevice::BindWhiteMainTex(GlProgram& program, TextureUnits& units, bool upload) {
    if (units.mainTexSet || program.fixed.mainTex < 0) return;
    glActiveTexture(GL_TEXTURE0 + units.next);
    glBindTexture(GL_TEXTURE_2D, Prepare(*_white)->id);
    if (upload) glUniform1i(program.fixed.mainTex, units.next);
}

// Turns culling on or off but never changes which face is culled; that is BeginFrame's and the
// shadow pass's business.
void GlDevice::SetCulling(bool backFaces) {
    if (backFaces == _culling) return;
    if (backFaces)
        glEnable(GL_CULL_FACE);
    else
        glDisable(GL_CULL_FACE);
    _culling = backFaces;
}

// A mirrored projection reverses the winding seen on screen, so the front face is switched to
// match. Without this, back-face culling would remove the faces that should show.
void GlDevice::SetClockwiseFronts(bool clockwise) {
    if (clockwise == _clockwiseFronts) return;
    glFrontFace(clockwise ? GL_CW : GL_CCW);
    _clockwiseFronts = clockwise;
}

// --- Draws

void GlDevice::Draw(const Mesh& mesh, const Material& material, const glm::mat4& model, const FrameUniforms& frame) {
    // An empty mesh returns before anything is compiled or uploaded. The program comes next, so an
    // unusable shader also costs no mesh upload. The material must have a shader, as it is
    // dereferenced unchecked.
    if (mesh.Indices().empty()) return;
    GlProgram* program = Prepare(*material.GetShader());
    if (!program) return;
    GlMesh* glMesh = Prepare(mesh);

    glUseProgram(program->id);
    glUniformMatrix4fv(program->fixed.model, 1, GL_FALSE, glm::value_ptr(model));
    // The inverse is worked out only for shaders that use it. It keeps normals upright to their
    // surface under uneven scale: a model stretched by 2 along x shrinks a normal's x by half
    // before the shader sees it.
    if (program->fixed.normalMatrix >= 0) {
        const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(model)));
        glUniformMatrix3fv(program->fixed.normalMatrix, 1, GL_FALSE, glm::value_ptr(normalMatrix));
    }
    SetFrameUniforms(*program, frame);
    SetMaterialValues(*program, material, nullptr);

    SetCulling(material.Cull() == ECullMode::Back);
    SetClockwiseFronts(frame.mirrored);
    glBindVertexArray(glMesh->vao);
    glDrawElements(GL_TRIANGLES, glMesh->indexCount, GL_UNSIGNED_INT, nullptr);
    glBindVertexArray(0);
}

// Packs the GL texture name into a pointer-sized value; it is not an address and must not be
// dereferenced. The call may upload the texture and bind it to the active unit.
void* GlDevice::TextureHandle(const Texture2D& texture) {
    return reinterpret_cast<void*>(static_cast<intptr_t>(Prepare(texture)->id));
}

// Copies the window's back buffer at the size given to BeginFrame. With edge smoothing on, it
// belongs after EndScene, when the picture has reached the window. It returns false, leaving out
// alone, if that size is not positive.
bool GlDevice::ReadPixels(Image& out) {
    if (_size.x <= 0 || _size.y <= 0) return false;
    out.Resize(_size.x, _size.y);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, _size.x, _size.y, GL_RGBA, GL_UNSIGNED_BYTE, out.Pixels().data());
    // GL delivers the bottom row first, so the rows are turned over to put the top one first.
    out.FlipVertically();
    return true;
}

// --- Instanced draws and 3D textures

// A 3D texture uses the same GL texture handle as a 2D one.
GlDevice::GlTexture* GlDevice::Prepare(const Texture3D& texture) {
    GpuSlot& slot = texture.Gpu();
    if (!Owns(slot)) slot.resource = std::make_unique<GlTexture>(_lifetime);
    auto* gl = static_cast<GlTexture*>(slot.resource.get());
    if (gl->uploadedVersion == texture.Version()) return gl;

    glBindTexture(GL_TEXTURE_3D, gl->id);
    // RGB texels take 3 bytes, so rows often miss a multiple of 4: a width of 3 gives 9 bytes,
    // which the default alignment would read as 12.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    if (gl->width == texture.Width() && gl->height == texture.Height() && gl->depth == texture.Depth() &&
        gl->internalFormat == GL_RGB8) {
        glTexSubImage3D(GL_TEXTURE_3D, 0, 0, 0, 0, texture.Width(), texture.Height(), texture.Depth(), GL_RGB,
                        GL_UNSIGNED_BYTE, texture.Pixels().data());
    } else {
        glTexImage3D(GL_TEXTURE_3D, 0, GL_RGB8, texture.Width(), texture.Height(), texture.Depth(), 0, GL_RGB,
                     GL_UNSIGNED_BYTE, texture.Pixels().data());
        // Set only when storage is allocated, as these parameters never vary. Nearest filtering
        // returns stored texels unblended, and a maximum level of 0 tells GL there are no further
        // mipmaps.
        glTexParameteri(GL_TEXTURE_3D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_3D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_3D, GL_TEXTURE_MAX_LEVEL, 0);
        glTexParameteri(GL_TEXTURE_3D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_3D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_3D, GL_TEXTURE_WRAP_R, GL_CLAMP_TO_EDGE);
        gl->width = texture.Width();
        gl->height = texture.Height();
        gl->depth = texture.Depth();
        gl->internalFormat = GL_RGB8;
    }
    gl->uploadedVersion = texture.Version();
    return gl;
}

// Draws many copies of a mesh in one call. The model matrix and colour come from each instance's
// record, so uModel and uNormalMatrix are not set here; the shader has to read inputs 3 to 7
// instead.
void GlDevice::DrawInstanced(const Mesh& mesh, const Material& material, const MaterialPropertyBlock* block,
                             std::span<const MeshInstance> instances, const FrameUniforms& frame) {
    if (mesh.Indices().empty() || instances.empty()) return;
    GlProgram* program = Prepare(*material.GetShader());
    if (!program) return;
    GlMesh* glMesh = Prepare(mesh);

    glUseProgram(program->id);
    SetFrameUniforms(*program, frame);
    SetMaterialValues(*program, material, block);

    glBindVertexArray(glMesh->vao);
    // Must follow the vertex array bind, since the instance inputs are recorded in the mesh's own
    // array; UnbindInstances must run before it is released.
    BindInstances(instances);
    SetCulling(material.Cull() == ECullMode::Back);
    SetClockwiseFronts(frame.mirrored);
    glDrawElementsInstanced(GL_TRIANGLES, glMesh->indexCount, GL_UNSIGNED_INT, nullptr,
                            static_cast<GLsizei>(instances.size()));
    UnbindInstances();
    glBindVertexArray(0);
}

// Copies the instances into one shared buffer and points inputs 3 to 7 at it. The mesh's other
// inputs keep their own buffer, because each attribute remembers the buffer bound when its pointer
// was set.
void GlDevice::BindInstances(std::span<const MeshInstance> instances) {
    if (!_instanceBuffer) glGenBuffers(1, &_instanceBuffer);
    glBindBuffer(GL_ARRAY_BUFFER, _instanceBuffer);
    // The data is replaced on each call, so the buffer holds just the latest batch.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instances.size_bytes()), instances.data(), GL_STREAM_DRAW);
    for (GLuint column = 0; column < 4; ++column) {
        glEnableVertexAttribArray(3 + column);
        // A matrix goes in as four vec4 columns: column 2 uses input 5 and starts 32 bytes into
        // the model.
        glVertexAttribPointer(
            3 + column, 4, GL_FLOAT, GL_FALSE, sizeof(MeshInstance),
            reinterpret_cast<const void*>(offsetof(MeshInstance, model) + column * sizeof(glm::vec4)));
        // A divisor of 1 advances the input once per instance; the default of 0 would advance it
        // per vertex.
        glVertexAttribDivisor(3 + column, 1);
    }
    glEnableVertexAttribArray(7);
    glVertexAttribPointer(7, 4, GL_FLOAT, GL_FALSE, sizeof(MeshInstance),
                          reinterpret_cast<const void*>(offsetof(MeshInstance, color)));
    glVertexAttribDivisor(7, 1);
}

// Plain draws of the same mesh must not see the instance stream.
void GlDevice::UnbindInstances() {
    // Inputs 3 to 6 carried the matrix and 7 the colour.
    for (GLuint a = 3; a <= 7; ++a) glDisableVertexAttribArray(a);
}

// --- Shadow map and sky

void GlDevice::EnsureShadowMap(int size) {
    // Storage is made again only when the size changes; the texture and framebuffer names are
    // kept.
    if (_shadowTexture && size == _shadowSize) return;
    if (!_shadowTexture) glGenTextures(1, &_shadowTexture);
    if (!_shadowFramebuffer) glGenFramebuffers(1, &_shadowFramebuffer);
    glBindTexture(GL_TEXTURE_2D, _shadowTexture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT, GL_FLOAT, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Comparison mode makes a shadow sampler return the result of testing a reference depth
    // against the stored one, lit when the reference is less or equal, rather than the depth
    // itself.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glBindFramebuffer(GL_FRAMEBUFFER, _shadowFramebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, _shadowTexture, 0);
    // The framebuffer has only a depth attachment, so colour drawing and reading are switched off
    // to match.
    glDrawBuffer(GL_NONE);
    glReadBuffer(GL_NONE);
    // An empty map reads as lit everywhere.
    glClear(GL_DEPTH_BUFFER_BIT);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    _shadowSize = size;
}

// Makes the shadow map the target and clears it. The caster draws depend on this call for their
// shaders, viewport and culling. A size of zero or less becomes 1.
void GlDevice::BeginShadowPass(int size) {
    EnsureShadowMap(size > 0 ? size : 1);
    // Both depth shaders are created together, so testing one covers the other.
    if (!_depthShader) {
        _depthShader = std::make_shared<Shader>("ShadowDepth", kDepthVertex, kDepthFragment);
        _depthInstancedShader = std::make_shared<Shader>("ShadowDepthInstanced", kDepthInstancedVertex, kDepthFragment);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, _shadowFramebuffer);
    glViewport(0, 0, _shadowSize, _shadowSize);
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    // The back faces go into the map, so lit faces never shadow themselves; open planes (the
    // ground) cast nothing.
    glEnable(GL_CULL_FACE);
    SetClockwiseFronts(false);  // the light's matrix is not mirrored
    // Bypasses SetCulling, which knows only on and off. EndShadowPass has to put back-face culling
    // back, or scene draws would lose their front faces.
    glCullFace(GL_FRONT);
    _culling = true;
}

// Writes one mesh's depth into the shadow map. No frame or material values are sent, so a caster's
// material has no effect on its shadow.
void GlDevice::DrawShadowCaster(const Mesh& mesh, const glm::mat4& model, const glm::mat4& lightViewProj) {
    if (mesh.Indices().empty()) return;
    GlProgram* program = Prepare(*_depthShader);
    if (!program) return;
    GlMesh* glMesh = Prepare(mesh);
    glUseProgram(program->id);
    glUniformMatrix4fv(program->fixed.model, 1, GL_FALSE, glm::value_ptr(model));
    SetLightViewProj(*program, lightViewProj);
    glBindVertexArray(glMesh->vao);
    glDrawElements(GL_TRIANGLES, glMesh->indexCount, GL_UNSIGNED_INT, nullptr);
    glBindVertexArray(0);
}

// The instanced counterpart of DrawShadowCaster, sharing the instance inputs with DrawInstanced.
// The depth shader reads the matrix and ignores the colour.
void GlDevice::DrawShadowCasters(const Mesh& mesh, std::span<const MeshInstance> instances,
                                 const glm::mat4& lightViewProj) {
    if (mesh.Indices().empty() || instances.empty()) return;
    GlProgram* program = Prepare(*_depthInstancedShader);
    if (!program) return;
    GlMesh* glMesh = Prepare(mesh);
    glUseProgram(program->id);
    SetLightViewProj(*program, lightViewProj);
    glBindVertexArray(glMesh->vao);
    BindInstances(instances);
    glDrawElementsInstanced(GL_TRIANGLES, glMesh->indexCount, GL_UNSIGNED_INT, nullptr,
                            static_cast<GLsizei>(instances.size()));
    UnbindInstances();
    glBindVertexArray(0);
}

// Each of the two depth programs keeps its own record, so the matrix is sent once per program for
// a run of casters under the same light. The program must be in use.
void GlDevice::SetLightViewProj(GlProgram& program, const glm::mat4& lightViewProj) {
    if (program.hasLightViewProj && program.lightViewProj == lightViewProj) return;
    glUniformMatrix4fv(program.fixed.lightViewProj, 1, GL_FALSE, glm::value_ptr(lightViewProj));
    program.hasLightViewProj = true;
    program.lightViewProj = lightViewProj;
}

// Returns to the target and size BeginFrame recorded, off-screen or window. Only the culled face
// needs restoring; the cached flags still describe the rest.
void GlDevice::EndShadowPass() {
    glBindFramebuffer(GL_FRAMEBUFFER, _sceneTarget);
    glViewport(0, 0, _size.x, _size.y);
    glCullFace(GL_BACK);
}

// Fills the background with a vertical gradient, meant to be called after the scene. fromY is a
// height in clip space, from -1 at the bottom to 1 at the top, below which no sky is drawn.
void GlDevice::DrawSky(const glm::vec4& top, const glm::vec4& horizon, float fromY) {
    if (!_skyShader) _skyShader = std::make_shared<Shader>("Sky", kSkyVertex, kSkyFragment);
    GlProgram* program = Prepare(*_skyShader);
    if (!program) return;
    // The triangle's corners come from gl_VertexID, so there are no inputs, but the core profile
    // still requires some vertex array to be bound.
    if (!_emptyVao) glGenVertexArrays(1, &_emptyVao);
    glUseProgram(program->id);
    glUniform4fv(program->Location("uTop"), 1, glm::value_ptr(top));
    glUniform4fv(program->Location("uHorizon"), 1, glm::value_ptr(horizon));
    SetCulling(false);  // a full-screen triangle, whichever way it winds
    // At the far plane: it passes only where the depth is still as cleared, so drawn after the
    // scene it shades just the pixels the sky shows in.
    glDepthMask(GL_FALSE);
    // The sky's depth equals the cleared value, so the usual GL_LESS would reject it everywhere.
    // Both depth settings are put back at the end.
    glDepthFunc(GL_LEQUAL);
    // Rows below fromY are the scene's own: each one the triangle skips is a row of depth tests.
    const int firstRow = std::clamp(static_cast<int>(std::floor((fromY * 0.5f + 0.5f) * _size.y)), 0, _size.y);
    if (firstRow > 0) {
        glEnable(GL_SCISSOR_TEST);
        glScissor(0, firstRow, _size.x, _size.y - firstRow);
    }
    glBindVertexArray(_emptyVao);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
    if (firstRow > 0) glDisable(GL_SCISSOR_TEST);
    glDepthFunc(GL_LESS);
    glDepthMask(GL_TRUE);
}

// Creates the off-screen colour texture and depth buffer, or resizes them in place. The three GL
// objects are made together, so testing the framebuffer covers all of them.
void GlDevice::EnsureSceneTarget(glm::ivec2 size) {
    if (_sceneFramebuffer && size == _sceneSize) return;
    if (!_sceneFramebuffer) {
        glGenFramebuffers(1, &_sceneFramebuffer);
        glGenTextures(1, &_sceneColour);
        glGenRenderbuffers(1, &_sceneDepth);
    }
    glBindTexture(GL_TEXTURE_2D, _sceneColour);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, size.x, size.y, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    // Linear filtering is needed by the edge shader, whose sample half a texel away relies on it
    // to average two neighbouring pixels.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glBindRenderbuffer(GL_RENDERBUFFER, _sceneDepth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, size.x, size.y);
    glBindFramebuffer(GL_FRAMEBUFFER, _sceneFramebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, _sceneColour, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, _sceneDepth);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        Log::Warning("GlDevice: no off-screen target for edge smoothing; drawing without");
        _edgeSmoothing = false;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    _sceneSize = size;
}

// Finishes the off-screen scene by drawing it, edge-smoothed, to the window. It does nothing if
// the frame was drawn directly, and a second call returns at once because the target is cleared
// first. Later draws then land in the window.
void GlDevice::EndScene() {
    if (!_sceneTarget) return;
    _sceneTarget = 0;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, _size.x, _size.y);
    if (!_edgeShader) _edgeShader = std::make_shared<Shader>("EdgeSmoothing", kSkyVertex, kEdgeFragment);
    GlProgram* program = Prepare(*_edgeShader);
    if (!program) return;
    if (!_emptyVao) glGenVertexArrays(1, &_emptyVao);
    glUseProgram(program->id);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, _sceneColour);
    glUniform1i(program->Location("uScene"), 0);
    // The shader multiplies pixel coordinates by these reciprocals to get texture coordinates: in
    // a target 800 wide, the first pixel centre at 0.5 maps to 0.000625.
    glUniform2f(program->Location("uTexel"), 1.0f / static_cast<float>(_size.x), 1.0f / static_cast<float>(_size.y));
    SetCulling(false);  // a full-screen triangle, whichever way it winds
    glDepthMask(GL_FALSE);
    // The triangle must cover every pixel whatever depth the window's buffer holds. Testing and
    // writing are enabled again below for whatever is drawn next.
    glDisable(GL_DEPTH_TEST);
    glBindVertexArray(_emptyVao);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
}

}  // namespace engine
