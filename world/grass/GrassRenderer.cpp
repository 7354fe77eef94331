#include "world/grass/GrassRenderer.h"

#include "world/grass/GrassBender.h"
#include "world/grass/GrassManager.h"
#include "world/grass/GrassMaskTexture.h"
#include "world/grass/GrassMaterial.h"
#include "world/grass/GrassNoiseTexture.h"
#include "world/grass/GrassParticles.h"
#include "world/grass/GrassShaderSource.h"
#include "world/grass/IGrassBender.h"
#include "world/grass/IGrassMap.h"
#include "world/grass/IGrassMeshGen.h"

#include "core/config/GrassConfig.h"
#include "core/features/Features.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/di/Resolver.h"
#include "engine/render/Renderer.h"

#include <epoxy/gl.h>
#include <glm/gtc/type_ptr.hpp>

#include <array>
#include <cstddef>

namespace game {

namespace {

GLuint Compile(GLenum kind, const char* source) {
    GLuint s = glCreateShader(kind);
    glShaderSource(s, 1, &source, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        glGetShaderInfoLog(s, sizeof log, nullptr, log);
        engine::Log::Error("GrassRenderer: grass shader does not compile: {}", log);
        glDeleteShader(s);
        return 0;
    }
    return s;
}

// True when the box is wholly outside one clip plane.
bool OutsideFrustum(const glm::mat4& viewProj, const glm::vec3& lo, const glm::vec3& hi) {
    std::array<glm::vec4, 8> c;
    for (int i = 0; i < 8; ++i)
        c[i] = viewProj * glm::vec4(i & 1 ? hi.x : lo.x, i & 2 ? hi.y : lo.y, i & 4 ? hi.z : lo.z, 1.0f);
    for (int axis = 0; axis < 3; ++axis) {
        bool allBelow = true, allAbove = true;
        for (const glm::vec4& v : c) {
            allBelow = allBelow && v[axis] < -v.w;
            allAbove = allAbove && v[axis] > v.w;
        }
        if (allBelow || allAbove) return true;
    }
    return false;
}

}  // namespace

struct GrassRenderer::Gpu {
    GLuint program = 0;
    GLuint mask = 0;
    GLuint noise = 0;
    GLuint particleVao = 0, particleVbo = 0;
    std::uint64_t maskVersion = 0;
    struct Batch {
        GLuint vao = 0, vbo = 0;
        GLsizei count = 0;
    };
    std::vector<std::array<Batch, 2>> batches;
    GLint uViewProj = -1, uGrassMap = -1, uOffset = -1, uSize = -1, uNoise = -1, uBendPoint = -1, uBendRadius = -1,
          uBendForce = -1, uTime = -1, uParticles = -1;
};

GrassRenderer::GrassRenderer() = default;
GrassRenderer::~GrassRenderer() = default;

void GrassRenderer::Inject(engine::di::Resolver& r) {
    Collaborators d;
    d.grassManager = std::dynamic_pointer_cast<GrassManager>(r.Resolve<IGrassManager>());
    d.grassMeshGen = r.Resolve<IGrassMeshGen>();
    d.grassMap = r.Resolve<IGrassMap>();
    d.grassConfig = r.Resolve<GrassConfig>();
    d.features = r.TryResolve<Features>();
    if (auto bender = r.TryResolve<IGrassBender>()) d.grassBender = dynamic_cast<GrassBender*>(bender.get());
    d.grassParticles = _d.grassParticles;
    Construct(std::move(d));
}

void GrassRenderer::Construct(Collaborators deps) {
    _d = std::move(deps);
}

void GrassRenderer::Begin() {
    if (_begun || !_d.grassManager || !_d.grassMeshGen || !_d.grassMap) return;
    _begun = true;
    _d.grassManager->SetupMaterials();
    const int density = _d.grassConfig->LODs.empty() ? 0 : _d.grassConfig->LODs.front().Density;
    _batches.Build(_d.grassManager->Cells(), _d.grassMeshGen->Meshes(), _d.grassManager->GrassArea_w(),
                   _d.grassMap->Texture(), density, _d.grassConfig->Height.y);
    _d.grassMap->ErasedOne()
        .Subscribe([this](const ErasedTexel& e) { _batches.OnCut(e.pos); })
        .AddTo(_lifetimeDisposables);
    if (GetApplication().IsHeadless()) return;
    _drawHook = GetApplication().AddStageHook(
        engine::FrameStage::Render, [this] { Draw(); }, 50);
}

void GrassRenderer::OnDestroy() {
    _drawHook.Remove();
    _lifetimeDisposables.Dispose();
    ReleaseGpu();
}

bool GrassRenderer::PrepareGpu() {
    if (_gpu) return true;
    if (_gpuFailed) return false;
    auto gpu = std::make_unique<Gpu>();
    const GLuint vs = Compile(GL_VERTEX_SHADER, grass_shader::kVertex);
    const GLuint fs = Compile(GL_FRAGMENT_SHADER, grass_shader::kFragment);
    if (!vs || !fs) {
        _gpuFailed = true;
        return false;
    }
    gpu->program = glCreateProgram();
    glAttachShader(gpu->program, vs);
    glAttachShader(gpu->program, fs);
    glLinkProgram(gpu->program);
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(gpu->program, GL_LINK_STATUS, &ok);
    if (!ok) {
        engine::Log::Error("GrassRenderer: grass shader does not link");
        glDeleteProgram(gpu->program);
        _gpuFailed = true;
        return false;
    }
    const GLuint p = gpu->program;
    gpu->uViewProj = glGetUniformLocation(p, "uViewProj");
    gpu->uGrassMap = glGetUniformLocation(p, "_GrassMap");
    gpu->uOffset = glGetUniformLocation(p, "_GrassMapOffset");
    gpu->uSize = glGetUniformLocation(p, "_GrassMapSize");
    gpu->uNoise = glGetUniformLocation(p, "_Noise");
    gpu->uBendPoint = glGetUniformLocation(p, "_BendPoint");
    gpu->uBendRadius = glGetUniformLocation(p, "_BendRadius");
    gpu->uBendForce = glGetUniformLocation(p, "_BendForce");
    gpu->uTime = glGetUniformLocation(p, "uTime");
    gpu->uParticles = glGetUniformLocation(p, "uParticles");

    const GrassMaskTexture& mask = _d.grassMap->Texture();
    glGenTextures(1, &gpu->mask);
    glBindTexture(GL_TEXTURE_2D, gpu->mask);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, std::max(1, mask.Width()), std::max(1, mask.Height()), 0, GL_RED,
                 GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);

    glGenTextures(1, &gpu->noise);
    glBindTexture(GL_TEXTURE_2D, gpu->noise);
    std::shared_ptr<const GrassNoiseTexture> noise;
    for (const auto& m : _d.grassManager->Materials())
        if (m && m->Noise) noise = m->Noise;
    const std::uint8_t grey[4] = {90, 90, 128, 128};
    if (noise && noise->Size() > 0) {
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, noise->Size(), noise->Size(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     noise->Data());
    } else {
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, grey);
    }
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    glBindTexture(GL_TEXTURE_2D, 0);

    gpu->batches.resize(_batches.Chunks().size());
    glGenVertexArrays(1, &gpu->particleVao);
    glGenBuffers(1, &gpu->particleVbo);
    _gpu = std::move(gpu);
    return true;
}

namespace {

void Attributes() {
    const GLsizei stride = sizeof(GrassVertex);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(GrassVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(GrassVertex, root)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(GrassVertex, color)));
}

}  // namespace

void GrassRenderer::UploadMask() {
    const GrassMaskTexture& mask = _d.grassMap->Texture();
    if (_gpu->maskVersion == mask.Version() || mask.Width() <= 0 || mask.Height() <= 0) return;
    _gpu->maskVersion = mask.Version();
    glBindTexture(GL_TEXTURE_2D, _gpu->mask);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, mask.Width(), mask.Height(), GL_RED, GL_UNSIGNED_BYTE, mask.Data());
    ++_maskUploads;
}

void GrassRenderer::Draw() {
    _drawn[0] = _drawn[1] = 0;
    if (_d.features && _d.features->IsFeatureDisabled(EFeature::GrassRender)) return;
    engine::Renderer* renderer = engine::Renderer::Of(GetApplication());
    if (!renderer || !PrepareGpu()) return;
    const glm::ivec2 size = renderer->FrameSize();
    if (size.x <= 0 || size.y <= 0) return;
    engine::Camera& camera = renderer->MainCamera();
    const glm::mat4 view = camera.View();
    const glm::mat4 viewProj = camera.Projection(static_cast<float>(size.x) / static_cast<float>(size.y)) * view;

    UploadMask();
    glUseProgram(_gpu->program);
    glUniformMatrix4fv(_gpu->uViewProj, 1, GL_FALSE, glm::value_ptr(viewProj));
    const RectInt area = _d.grassManager->GrassArea_w();
    glUniform2f(_gpu->uOffset, static_cast<float>(area.min.x), static_cast<float>(area.min.y));
    glUniform2f(_gpu->uSize, static_cast<float>(std::max(1, area.size.x)),
                static_cast<float>(std::max(1, area.size.y)));
    const GrassBendValues bend = _d.grassBender ? _d.grassBender->Values() : GrassBendValues{};
    glUniform4fv(_gpu->uBendPoint, 1, glm::value_ptr(bend.BendPoint));
    glUniform1f(_gpu->uBendRadius, bend.BendRadius);
    glUniform1f(_gpu->uBendForce, bend.BendForce);
    glUniform1f(_gpu->uTime, static_cast<float>(GetApplication().GetTime().ScaledTime()));
    glUniform1f(_gpu->uParticles, 0.0f);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, _gpu->mask);
    glUniform1i(_gpu->uGrassMap, 0);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, _gpu->noise);
    glUniform1i(_gpu->uNoise, 1);
    const GLboolean culling = glIsEnabled(GL_CULL_FACE);
    glDisable(GL_CULL_FACE);

    const glm::vec3 eye = camera.Position();
    auto& chunks = _batches.Chunks();
    for (size_t i = 0; i < chunks.size(); ++i) {
        GrassChunk& chunk = chunks[i];
        if (chunk.standing <= 0 || chunk.lods.empty()) continue;
        if (OutsideFrustum(viewProj, chunk.boundsMin, chunk.boundsMax)) continue;
        const glm::vec3 centre = (chunk.boundsMin + chunk.boundsMax) * 0.5f;
        int lod = glm::distance(eye, centre) < LodDistance ? 0 : 1;
        lod = std::min<int>(lod, static_cast<int>(chunk.lods.size()) - 1);
        while (lod > 0 && chunk.lods[lod].empty()) --lod;
        if (chunk.lods[lod].empty()) continue;
        Gpu::Batch& batch = _gpu->batches[i][lod];
        if (!batch.vao) {
            glGenVertexArrays(1, &batch.vao);
            glGenBuffers(1, &batch.vbo);
            glBindVertexArray(batch.vao);
            glBindBuffer(GL_ARRAY_BUFFER, batch.vbo);
            glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(chunk.lods[lod].size() * sizeof(GrassVertex)),
                         chunk.lods[lod].data(), GL_STATIC_DRAW);
            Attributes();
            batch.count = static_cast<GLsizei>(chunk.lods[lod].size());
        }
        glBindVertexArray(batch.vao);
        glDrawArrays(GL_TRIANGLES, 0, batch.count);
        ++_drawn[lod];
    }
    DrawParticles(viewProj, view);
    glBindVertexArray(0);
    glActiveTexture(GL_TEXTURE0);
    if (culling) glEnable(GL_CULL_FACE);
}

void GrassRenderer::DrawParticles(const glm::mat4& viewProj, const glm::mat4& view) {
    if (!_d.grassParticles) return;
    _particleVertices.clear();
    const glm::vec3 right(view[0][0], view[1][0], view[2][0]);
    const glm::vec3 up(view[0][1], view[1][1], view[2][1]);
    for (GrassParticleEmitter* emitter : {&_d.grassParticles->Emitter1(), &_d.grassParticles->Emitter2()}) {
        for (const auto& p : emitter->Particles()) {
            const float s = 0.05f * (1.0f - p.age / emitter->Lifetime());
            const glm::vec3 c = glm::vec3(p.color[0], p.color[1], p.color[2]) / 255.0f;
            const glm::vec3 r = right * s, u = up * s;
            const glm::vec3 q[4] = {p.position - r - u, p.position + r - u, p.position + r + u, p.position - r + u};
            for (int k : {0, 1, 2, 0, 2, 3}) _particleVertices.push_back(GrassVertex{q[k], {0, 0, 1}, c});
        }
    }
    if (_particleVertices.empty()) return;
    glUniform1f(_gpu->uParticles, 1.0f);
    glUniformMatrix4fv(_gpu->uViewProj, 1, GL_FALSE, glm::value_ptr(viewProj));
    glBindVertexArray(_gpu->particleVao);
    glBindBuffer(GL_ARRAY_BUFFER, _gpu->particleVbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(_particleVertices.size() * sizeof(GrassVertex)),
                 _particleVertices.data(), GL_STREAM_DRAW);
    Attributes();
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(_particleVertices.size()));
}

void GrassRenderer::ReleaseGpu() {
    if (!_gpu) return;
    for (auto& pair : _gpu->batches)
        for (auto& b : pair) {
            if (b.vbo) glDeleteBuffers(1, &b.vbo);
            if (b.vao) glDeleteVertexArrays(1, &b.vao);
        }
    glDeleteBuffers(1, &_gpu->particleVbo);
    glDeleteVertexArrays(1, &_gpu->particleVao);
    glDeleteTextures(1, &_gpu->mask);
    glDeleteTextures(1, &_gpu->noise);
    glDeleteProgram(_gpu->program);
    _gpu.reset();
}

}  // namespace game
