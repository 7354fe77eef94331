/*
 * Prepares and draws a frame through the graphics device, driven by four hooks in the render
 * stage. The begin step gathers the drawable meshes with their matrices and bounds, fills the
 * shadow map from that list, clears, and stores the camera values; the mesh step then draws the
 * same list, the scene end adds the sky, and present copies and swaps. The later steps rely on
 * what the begin step left in the shared frame values, item list and drawing flag, so it has to
 * run first. Much of the rest is geometry that narrows the work: the shadow map's fit, box culling
 * and the lowest sky row.
 */
#include "engine/render/Renderer.h"

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/IGraphicsDevice.h"
#include "engine/render/InstancedMeshRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Window.h"

#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/matrix.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <stdexcept>
#include <utility>

namespace engine {

namespace {
// Being a function's static, the list is built on first use, so it does not depend on the
// initialisation order of other globals.
std::vector<std::pair<const Application*, Renderer*>>& Registry() {
    static std::vector<std::pair<const Application*, Renderer*>> registry;
    return registry;
}
}  // namespace

Renderer::Renderer(Application& app, IGraphicsDevice& device, Window* window)
    : _app(app), _device(device), _window(window) {
    // Checked before anything is registered or hooked, so a refused second Renderer leaves the
    // first one's entry alone.
    if (Of(app)) throw std::logic_error("This Application already has a Renderer");
    _frustumCulling = !device.IsNull();
    Registry().emplace_back(&app, this);
    SetLight(glm::vec3(0.4f, 1.0f, 0.3f), glm::vec3(0.85f), glm::vec3(0.35f));
    _beginHook = app.AddStageHook(
        FrameStage::Render, [this] { BeginDraw(); }, kBeginOrder);
    _drawHook = app.AddStageHook(
        FrameStage::Render, [this] { DrawMeshes(); }, kDrawOrder);
    _sceneEndHook = app.AddStageHook(
        FrameStage::Render, [this] { EndScene(); }, kSceneEndOrder);
    _presentHook = app.AddStageHook(
        FrameStage::Render, [this] { Present(); }, kPresentOrder);
}

Renderer::~Renderer() {
    std::erase_if(Registry(), [this](const auto& entry) { return entry.second == this; });
}

Renderer* Renderer::Of(const Application& app) {
    for (const auto& [a, r] : Registry())
        if (a == &app) return r;
    return nullptr;
}

void Renderer::SetLight(const glm::vec3& towardsLight, const glm::vec3& colour, const glm::vec3& ambient) {
    const float len = glm::length(towardsLight);
    // A direction too short to normalise falls back to straight up, which keeps NaNs out of the
    // shading and the shadow fit.
    _frame.lightDirection = len > 1e-6f ? towardsLight / len : glm::vec3(0.0f, 1.0f, 0.0f);
    _frame.lightColor = colour;
    _frame.ambient = ambient;
}

void Renderer::SetMainLight(const glm::vec3& towardsLight, const glm::vec3& colour, float intensity) {
    const float len = glm::length(towardsLight);
    _frame.lightDirection = len > 1e-6f ? towardsLight / len : glm::vec3(0.0f, 1.0f, 0.0f);
    // A negative intensity counts as zero. Unlike SetLight, this leaves the ambient values as they
    // are.
    _frame.lightColor = colour * std::max(intensity, 0.0f);
}

void Renderer::SetAmbient(const glm::vec3& sky, const glm::vec3& ground) {
    _frame.ambient = sky;
    _frame.groundAmbient = ground;
}

void Renderer::SetSky(const glm::vec4& top, const glm::vec4& horizon) {
    _sky = true;
    _skyTop = top;
    _skyHorizon = horizon;
}

void Renderer::SetSkyFloor(float height, float reach) {
    _skyFloor = SkyFloor{height, std::max(reach, 0.0f)};
}

float Renderer::SkyFrom(float aspect) const {
    if (!_skyFloor) return -1.0f;
    const glm::mat4 inverse = glm::inverse(_camera.Projection(aspect) * _camera.View());
    // The far plane cuts the floor off too, so the nearer of the two limits counts.
    const float reach = std::min(_skyFloor->reach, _camera.FarPlane());
    // A view ray shows the sky when it rises, or meets the floor farther off than it is known
    // to reach (the distance along the ray is at least the distance over the floor).
    const auto escapes = [&](float x, float y) {
        // Takes the pixel's points on the near and far clip planes back to world space; the
        // division by w undoes the perspective, and the two points give the ray.
        const glm::vec4 n = inverse * glm::vec4(x, y, -1.0f, 1.0f), f = inverse * glm::vec4(x, y, 1.0f, 1.0f);
        const glm::vec3 a = glm::vec3(n) / n.w, b = glm::vec3(f) / f.w;
        const float drop = a.y - _skyFloor->height;
        if (drop <= 0.0f) return true;  // under the floor: no promise holds
        const glm::vec3 dir = glm::normalize(b - a);
        // Drop over downward slope is the distance along the ray to the floor: 10 above it with
        // dir.y at -0.1 gives 100. Level or rising rays are caught first, which also avoids
        // dividing by zero.
        return dir.y > -1e-6f || drop / -dir.y > reach;
    };
    // Along a row, how far a ray goes before the floor is largest at one of its ends, and up a
    // frame's edge the rays that escape lie at its bottom, its top or both; so the lowest row
    // whose ends escape bounds every row that can (one sample step lower, to be safe between).
    constexpr int kRows = 64;
    // Tests 65 rows from bottom to top, 2/64 = 0.03125 apart. If row 40 (y = 0.25) is the first to
    // escape, the result is 0.21875.
    for (int i = 0; i <= kRows; ++i) {
        const float y = -1.0f + 2.0f * static_cast<float>(i) / kRows;
        if (escapes(-1.0f, y) || escapes(1.0f, y)) return i == 0 ? -1.0f : y - 2.0f / kRows;
    }
    // No row escapes; a value above 1 makes EndScene skip the sky.
    return 2.0f;
}

void Renderer::SetFog(const glm::vec3& colour, float start, float end) {
    _frame.fogColor = colour;
    _frame.fogStart = start;
    _frame.fogEnd = end;
}

void Renderer::SetShadows(bool on, int mapSize, float maxDistance) {
    _shadows = on;
    _shadowMapSize = std::clamp(mapSize, 16, 4096);
    _shadowDistance = std::max(maxDistance, 1.0f);
    // Switching off takes effect in the frame values at once; switching on waits for the next
    // shadow pass to set the flag.
    if (!on) _frame.shadowed = false;
}

void Renderer::SetEdgeSmoothing(bool on) {
    _edgeSmoothing = on;
    // Hands over the resolved choice rather than the argument, so a forced setting stays in force
    // while the look's wish is stored for later.
    _device.SetEdgeSmoothing(EdgeSmoothing());
}

void Renderer::ForceEdgeSmoothing(std::optional<bool> on) {
    _forcedEdgeSmoothing = on;
    _device.SetEdgeSmoothing(EdgeSmoothing());
}

void Renderer::Register(InstancedMeshRenderer& batch) {
    if (std::find(_batches.begin(), _batches.end(), &batch) == _batches.end()) _batches.push_back(&batch);
}

void Renderer::Unregister(InstancedMeshRenderer& batch) {
    std::erase(_batches, &batch);
}

glm::mat4 Renderer::FitShadow(float aspect) const {
    return FitShadowMap(aspect, false).viewProj;
}

Renderer::ShadowFit Renderer::FitShadowMap(float aspect, bool toCasters) const {
    // Where the view's corner rays meet the ground (or stop at the distance limit).
    const glm::mat4 inverse = glm::inverse(_camera.Projection(aspect) * _camera.View());
    // Four corner rays and the camera: kept on the stack, as this runs every frame.
    std::array<glm::vec3, 5> points;
    size_t count = 0;
    for (float x : {-1.0f, 1.0f})
        for (float y : {-1.0f, 1.0f}) {
            glm::vec4 n = inverse * glm::vec4(x, y, -1.0f, 1.0f), f = inverse * glm::vec4(x, y, 1.0f, 1.0f);
            const glm::vec3 a = glm::vec3(n) / n.w, b = glm::vec3(f) / f.w;
            const glm::vec3 dir = glm::normalize(b - a);
            float t = _shadowDistance;
            // A downward ray stops at the plane y = 0: from height 10 with dir.y at -0.5 that is
            // 20 units, below a limit of 60. A start below the plane would give a negative
            // distance, so it is held at 0.
            if (dir.y < -1e-4f) t = std::min(t, std::max(a.y / -dir.y, 0.0f));
            const glm::vec3 hit = a + dir * t;
            // Rays stopped by the distance limit end off the ground, so their points are dropped
            // onto y = 0 like the rest.
            points[count++] = glm::vec3(hit.x, 0.0f, hit.z);
        }
    // The point under the camera keeps the ground near it in the fit, even if the corner rays land
    // far ahead.
    points[count++] = glm::vec3(_camera.Position().x, 0.0f, _camera.Position().z);
    glm::vec3 centre(0.0f);
    for (const glm::vec3& p : points) centre += p;
    centre /= static_cast<float>(points.size());

    const glm::vec3 towards = _frame.lightDirection;
    // With the light almost overhead, y would be nearly parallel to the viewing direction and
    // lookAt could not build its axes, so z serves as up.
    const glm::vec3 up = std::abs(towards.y) > 0.99f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
    const glm::mat4 view = glm::lookAt(centre + towards * 50.0f, centre, up);
    constexpr float kCasterHeight = 6.0f;  // buildings and stacks stand about this tall
    // Starts inverted, so the first point sets both ends. Each point is taken at ground level and
    // at caster height, so that the box holds the volume above the ground as well.
    glm::vec3 lo(1e9f), hi(-1e9f);
    for (const glm::vec3& p : points)
        for (float h : {0.0f, kCasterHeight}) {
            const glm::vec3 v = glm::vec3(view * glm::vec4(p.x, h, p.z, 1.0f));
            lo = glm::min(lo, v);
            hi = glm::max(hi, v);
        }
    // Whole texels, so the map does not shimmer as the camera glides.
    const float texel = std::max(hi.x - lo.x, hi.y - lo.y) / static_cast<float>(_shadowMapSize);
    if (texel > 0.0f) {
        // Rounds outwards, low ends down and high ends up, so snapping never cuts off part of the
        // fitted area: with a texel of 0.1, 3.27 becomes 3.2 as a low end and 3.3 as a high end.
        lo.x = std::floor(lo.x / texel) * texel;
        lo.y = std::floor(lo.y / texel) * texel;
        hi.x = std::ceil(hi.x / texel) * texel;
        hi.y = std::ceil(hi.y / texel) * texel;
    }
    int size = _shadowMapSize;
    if (toCasters && texel > 0.0f) {
        // Only the part where something casts, on the whole view's texel grid: the shadows are
        // the same, the map holds fewer texels to clear and fill.
        const glm::vec2 cell = glm::vec2(hi - lo) / static_cast<float>(_shadowMapSize);
        // If no caster is taken, these stay inverted and the emptiness test below returns size 0.
        glm::vec2 clo(1e9f), chi(-1e9f);
        const auto take = [&](const glm::vec3& wlo, const glm::vec3& whi) {
            for (int i = 0; i < 8; ++i) {
                // The three bits of i pick the low or high end on x, y and z, which visits all
                // eight corners of the box.
                const glm::vec3 v = glm::vec3(
                    view * glm::vec4(i & 1 ? whi.x : wlo.x, i & 2 ? whi.y : wlo.y, i & 4 ? whi.z : wlo.z, 1.0f));
                clo = glm::min(clo, glm::vec2(v));
                chi = glm::max(chi, glm::vec2(v));
            }
        };
        // Casters lying on the ground shade only what is under them, which they hide.
        const auto stands = [&](const glm::vec3& whi) { return whi.y > _shadowGround; };
        // The items' world bounds are filled in only while frustum culling is on. DrawShadowMap
        // passes that same flag as toCasters, so this branch does not read the zero placeholders.
        for (const DrawItem& item : _items)
            if (item.renderer->GetMaterial()->CastsShadows() && stands(item.hi)) take(item.lo, item.hi);
        glm::vec3 blo, bhi;
        for (const InstancedMeshRenderer* b : _batches)
            if (b->GetMaterial() && b->GetMaterial()->CastsShadows() && b->WorldBounds(blo, bhi) && stands(bhi))
                take(blo, bhi);
        // Casters reaching beyond the view's area are cut to it; no overlap at all means there is
        // nothing to shade.
        clo = glm::max(clo, glm::vec2(lo));
        chi = glm::min(chi, glm::vec2(hi));
        if (clo.x >= chi.x || clo.y >= chi.y) return ShadowFit{glm::mat4(1.0f), 0};
        const glm::vec2 first = glm::floor((clo - glm::vec2(lo)) / cell);
        // The small tolerance stops rounding error from adding a cell when the end falls right on
        // a grid line.
        const glm::vec2 count = glm::ceil((chi - glm::vec2(lo)) / cell - 1e-3f) - first;
        // Doubles from the minimum until the larger count fits: 150 by 90 cells goes 64, 128, 256.
        // The cap afterwards matters when the full size is below the minimum or no power of two,
        // such as 1000, where doubling would reach 1024.
        size = kMinShadowMapSize;
        while (size < static_cast<int>(std::max(count.x, count.y)) && size < _shadowMapSize) size *= 2;
        size = std::min(size, _shadowMapSize);
        // Starting on a grid line and spanning exactly size cells makes one texel here cover the
        // same ground as one texel of the full map.
        const glm::vec2 from = glm::vec2(lo) + first * cell;
        lo.x = from.x;
        lo.y = from.y;
        hi.x = from.x + cell.x * static_cast<float>(size);
        hi.y = from.y + cell.y * static_cast<float>(size);
    }
    // The light looks down negative z, so the nearest point is -hi.z and the farthest -lo.z. The
    // extra 20 units towards the light take in casters standing above the box.
    const glm::mat4 projection = glm::ortho(lo.x, hi.x, lo.y, hi.y, -hi.z - 20.0f, -lo.z + 5.0f);
    return ShadowFit{projection * view, size};
}

bool Renderer::OutsideView(const glm::mat4& viewProj, const glm::vec3& lo, const glm::vec3& hi) {
    std::array<glm::vec4, 8> c;
    for (int i = 0; i < 8; ++i)
        c[i] = viewProj * glm::vec4(i & 1 ? hi.x : lo.x, i & 2 ? hi.y : lo.y, i & 4 ? hi.z : lo.z, 1.0f);
    for (int axis = 0; axis < 3; ++axis) {
        bool allBelow = true, allAbove = true;
        for (const glm::vec4& v : c) {
            // Compares against w instead of dividing by it, so corners behind the camera, where w
            // is negative, are not flipped into view.
            allBelow = allBelow && v[axis] < -v.w;
            allAbove = allAbove && v[axis] > v.w;
        }
        // All eight corners must fail the same plane. A box beyond a frustum corner but outside no
        // single plane is kept, so the test may draw too much but does not drop a visible box.
        if (allBelow || allAbove) return true;
    }
    return false;
}

void Renderer::CollectDraws() {
    _items.clear();
    for (MeshRenderer* r : _renderers) {
        const Mesh* mesh = r->GetMesh().get();
        // The later passes dereference mesh and material without checking, so incomplete renderers
        // have to be left out here.
        if (!mesh || !r->GetMaterial() || mesh->Indices().empty()) continue;
        DrawItem item{r, r->GetTransform().LocalToWorldMatrix(), glm::vec3(0.0f), glm::vec3(0.0f)};
        if (_frustumCulling) {
            // The box's centre moved and its half size spread over the turned axes.
            const glm::vec3 centre = (mesh->BoundsMin() + mesh->BoundsMax()) * 0.5f;
            const glm::vec3 half = (mesh->BoundsMax() - mesh->BoundsMin()) * 0.5f;
            const glm::vec3 c = glm::vec3(item.model * glm::vec4(centre, 1.0f));
            glm::vec3 e(0.0f);
            // Adding the absolute matrix columns, each scaled by its half size, gives the
            // axis-aligned box around the turned one: half sizes (4, 1, 2) turned 90 degrees about
            // y become (2, 1, 4).
            for (int axis = 0; axis < 3; ++axis) e += glm::abs(glm::vec3(item.model[axis])) * half[axis];
            item.lo = c - e;
            item.hi = c + e;
        }
        _items.push_back(item);
    }
}

void Renderer::DrawShadowMap(float aspect) {
    // Cleared first, so both early returns leave the frame marked as having no shadows instead of
    // pointing at an old map.
    _frame.shadowed = false;
    if (!_shadows) return;
    // The GL device fits the map to the casters in view (the null device keeps the whole view's).
    const ShadowFit fit = FitShadowMap(aspect, _frustumCulling);
    if (fit.size <= 0) return;  // nothing casts where the camera looks: every pixel is lit
    _frame.shadowViewProj = fit.viewProj;
    _device.BeginShadowPass(fit.size);
    for (const DrawItem& item : _items) {
        if (!item.renderer->GetMaterial()->CastsShadows()) continue;
        if (_frustumCulling && OutsideView(_frame.shadowViewProj, item.lo, item.hi)) continue;
        _device.DrawShadowCaster(*item.renderer->GetMesh(), item.model, _frame.shadowViewProj);
    }
    for (InstancedMeshRenderer* b : _batches) b->DrawShadow(_device, _frame.shadowViewProj);
    _device.EndShadowPass();
    // Set once the pass has ended, so the draws that follow may sample the finished map.
    _frame.shadowed = true;
}

void Renderer::Register(MeshRenderer& renderer) {
    if (std::find(_renderers.begin(), _renderers.end(), &renderer) == _renderers.end()) _renderers.push_back(&renderer);
}

void Renderer::Unregister(MeshRenderer& renderer) {
    std::erase(_renderers, &renderer);
    // Also drops the item gathered for this frame, since a renderer removed between BeginDraw and
    // DrawMeshes would otherwise leave a dangling pointer in the list.
    std::erase_if(_items, [&](const DrawItem& item) { return item.renderer == &renderer; });
}

glm::ivec2 Renderer::FrameSize() const {
    return _window ? _window->DrawableSize() : kFallbackSize;
}

void Renderer::Draw() {
    BeginDraw();
    DrawMeshes();
}

void Renderer::BeginDraw() {
    if (!_drawingOn) {
        // Makes DrawMeshes return early and EndScene leave out the sky; the item list may still
        // hold an earlier frame's entries.
        _drawing = false;
        return;
    }
    const glm::ivec2 size = FrameSize();
    _device.BeginFrame(size);
    // A zero height would also make the aspect ratio below divide by zero.
    _drawing = size.x > 0 && size.y > 0;
    if (!_drawing) {  // minimised
        _device.Clear(_camera.Background());
        return;
    }
    const float aspect = static_cast<float>(size.x) / static_cast<float>(size.y);
    // Has to come before the shadow pass, which reads these items both to fit the map and to draw
    // into it.
    CollectDraws();
    _cullingMatrix = _camera.CullingMatrix(aspect);
    DrawShadowMap(aspect);
    // Clears after the shadow pass, so the colour goes to the frame and not to the shadow map's
    // target.
    _device.Clear(_camera.Background());
    _frame.view = _camera.View();
    _frame.projection = _camera.Projection(aspect);
    _frame.mirrored = true;  // the camera's lens always mirrors x
    _frame.cameraPosition = _camera.Position();
    _skyFrom = _sky ? SkyFrom(aspect) : -1.0f;
}

void Renderer::DrawMeshes() {
    if (!_drawing) return;
    for (const DrawItem& item : _items) {
        // Tests against the camera's culling matrix, whereas the shadow pass tests the same bounds
        // against the light's, so a mesh out of view can still cast a shadow into it.
        if (_frustumCulling && OutsideView(_cullingMatrix, item.lo, item.hi)) continue;
        _device.Draw(*item.renderer->GetMesh(), *item.renderer->GetMaterial(), item.model, _frame);
    }
}

void Renderer::EndScene() {
    // Last of the scene, so only the pixels nothing covers are shaded.
    if (_drawing && _sky && _skyFrom <= 1.0f) _device.DrawSky(_skyTop, _skyHorizon, _skyFrom);
    // Called even when nothing was drawn.
    _device.EndScene();
}

void Renderer::Present() {
    // The copy must precede the swap, because the back buffer's contents are undefined afterwards.
    if (_keepLastFrame && _drawingOn && !_device.IsNull()) _device.ReadPixels(_lastFrame);
    if (_window) _window->SwapBuffers();
}

}  // namespace engine
