#pragma once
// Draws the frame in the render stage (7): fills the shadow map from the main light with every
// casting mesh and instanced batch in view, clears to the camera's background, draws every
// enabled MeshRenderer of its Application through the camera and the main light, then the sky
// gradient on the pixels nothing covered. Through the null device it walks the same list and
// draws nothing; a host that shows nothing at all (headless) switches drawing off, and then not
// even the matrices are worked out.
//
// One Renderer per Application, made before the scenes that hold mesh renderers: those register
// when they are enabled. Its hooks in stage 7: the shadow map and the clear at order -100, the
// meshes at order 0, the sky at order 50 (the UI draws after it), present at order 1000 (keeps
// a copy of the frame when asked, then swaps the window). Whatever covers most of the ground
// (the grass) draws between the first two, so the ground's pixels behind it fail the depth test
// before they are shaded.

#include "engine/core/HookHandle.h"
#include "engine/render/Camera.h"
#include "engine/render/FrameUniforms.h"
#include "engine/render/Image.h"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <optional>
#include <vector>

namespace engine {

class Application;
class IGraphicsDevice;
class InstancedMeshRenderer;
class MeshRenderer;
class Window;

class Renderer {
public:
    static constexpr int kBeginOrder = -100;
    static constexpr int kCoverOrder = -50;  // between the sky and the meshes
    static constexpr int kDrawOrder = 0;
    static constexpr int kSceneEndOrder = 50;  // after the scene's own draw hooks, before the UI
    static constexpr int kPresentOrder = 1000;

    // window may be null (headless): the frame is then kFallbackSize pixels.
    Renderer(Application& app, IGraphicsDevice& device, Window* window);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // The Renderer of that Application, or null.
    static Renderer* Of(const Application& app);

    // Scene setup.
    Camera& MainCamera() { return _camera; }
    // Direction towards the sun (normalised here), its colour, and the ambient light (sky and
    // ground alike).
    void SetLight(const glm::vec3& towardsLight, const glm::vec3& colour, const glm::vec3& ambient);
    // The main light: direction towards it, its colour and intensity (linear).
    void SetMainLight(const glm::vec3& towardsLight, const glm::vec3& colour, float intensity);
    // Hemisphere ambient: what faces looking up and looking down receive (linear).
    void SetAmbient(const glm::vec3& sky, const glm::vec3& ground);
    // A gradient behind the scene instead of the camera's plain background (display colours).
    void SetSky(const glm::vec4& top, const glm::vec4& horizon);
    void ClearSky() { _sky = false; }
    // The scene's floor (a sea): unbroken at `height` for at least `reach` metres around the
    // camera. The sky can then only show above where the floor's far edge (or the far plane)
    // meets the view, and is drawn only there.
    void SetSkyFloor(float height, float reach);
    void ClearSkyFloor() { _skyFloor.reset(); }
    // The lowest row (normalised device y) the sky can show in: -1 the whole frame, above 1 none.
    float SkyFrom(float aspect) const;
    // Distance fog from start to end metres off the camera, towards colour (linear); end <=
    // start turns it off.
    void SetFog(const glm::vec3& colour, float start, float end);
    // Shadows from the main light in a square map of mapSize texels, fitted each frame to the
    // ground the camera sees out to maxDistance metres.
    void SetShadows(bool on, int mapSize = 1024, float maxDistance = 60.0f);
    // Shadow casters whose tops are no higher than this lie on the ground: they shade nothing
    // that shows, so the map is not widened for them (they are still drawn into it).
    void SetShadowGround(float height) { _shadowGround = height; }
    bool ShadowsOn() const { return _shadows; }
    // Edge smoothing as the look asks for it; a choice forced from outside (the command line)
    // wins over it until cleared.
    void SetEdgeSmoothing(bool on);
    void ForceEdgeSmoothing(std::optional<bool> on);
    bool EdgeSmoothing() const { return _forcedEdgeSmoothing.value_or(_edgeSmoothing); }

    // Off: the frame is not prepared at all (no shadow pass, no clear, no draws, no world
    // matrices), for runs that never show a frame. Nothing the game simulates reads what is
    // skipped. On by default, so tests on the null device see every draw.
    void SetDrawing(bool on) { _drawingOn = on; }
    bool DrawingOn() const { return _drawingOn; }
    // Frustum culling: meshes whose bounds lie wholly outside the camera's view are not drawn,
    // and casters wholly outside the shadow map not drawn into it; neither could touch a pixel.
    // On for a real device; off on the null device unless switched on, so tests there see every
    // draw.
    void SetFrustumCulling(bool on) { _frustumCulling = on; }
    bool FrustumCulling() const { return _frustumCulling; }
    // True when the box (world space) lies wholly outside one clip plane of viewProj.
    static bool OutsideView(const glm::mat4& viewProj, const glm::vec3& lo, const glm::vec3& hi);

    // Level-of-detail selection; while off, renderers draw their finest level (the upload after
    // an island loads turns it off for two frames).
    void SetLodSelection(bool on) { _lodSelection = on; }
    bool LodSelection() const { return _lodSelection; }

    // Mesh renderers call these from OnEnable / OnDisable.
    void Register(MeshRenderer& renderer);
    void Unregister(MeshRenderer& renderer);
    // Instanced batches, for the shadow pass (they draw themselves after Draw).
    void Register(InstancedMeshRenderer& batch);
    void Unregister(InstancedMeshRenderer& batch);
    size_t RegisteredCount() const { return _renderers.size(); }

    // Screenshots: while on, the finished frame (scene and UI) is copied before every swap, so
    // LastFrame() is the last frame shown however the run ends. Empty when headless.
    void SetKeepLastFrame(bool keep) { _keepLastFrame = keep; }
    const Image& LastFrame() const { return _lastFrame; }

    // For renderers with their own draw hooks after BeginDraw (order > kBeginOrder): the device
    // and the camera and light values of the frame being drawn.
    IGraphicsDevice& Device() { return _device; }
    const FrameUniforms& Frame() const { return _frame; }

    // Called by the hooks; public so tests can draw a frame without the application. Draw is
    // the two in a row.
    void BeginDraw();
    void DrawMeshes();
    void Draw();
    // The sky behind what the scene drew, then the device's end of the scene.
    void EndScene();
    void Present();

    glm::ivec2 FrameSize() const;
    static constexpr glm::ivec2 kFallbackSize{540, 960};

    // The light's view and projection that take in the ground the camera sees (public for tests).
    glm::mat4 FitShadow(float aspect) const;

    // The smallest map the fit to the casters makes (texels a side).
    static constexpr int kMinShadowMapSize = 64;

private:
    struct ShadowFit {
        glm::mat4 viewProj;
        int size;  // texels a side; 0 when nothing casts inside the view
    };
    // The view's ground at mapSize texels a side; with toCasters only the part where shadow
    // casters stand, at the same texel size (a power of two no larger than mapSize).
    ShadowFit FitShadowMap(float aspect, bool toCasters) const;
    void DrawShadowMap(float aspect);
    // The frame's drawable mesh renderers with their world matrices and bounds, worked out once
    // for both passes (nothing moves during the render stage).
    void CollectDraws();

    struct DrawItem {
        MeshRenderer* renderer;
        glm::mat4 model;
        glm::vec3 lo, hi;  // world bounds
    };
    std::vector<DrawItem> _items;
    glm::mat4 _cullingMatrix{1.0f};
    bool _frustumCulling = true;

    Application& _app;
    IGraphicsDevice& _device;
    Window* _window;
    Camera _camera;
    FrameUniforms _frame;
    std::vector<MeshRenderer*> _renderers;
    std::vector<InstancedMeshRenderer*> _batches;
    bool _sky = false;
    struct SkyFloor {
        float height, reach;
    };
    std::optional<SkyFloor> _skyFloor;
    float _skyFrom = -1.0f;
    glm::vec4 _skyTop{0.0f}, _skyHorizon{0.0f};
    bool _shadows = false;
    bool _edgeSmoothing = false;
    std::optional<bool> _forcedEdgeSmoothing;
    int _shadowMapSize = 1024;
    float _shadowGround = -1e30f;
    float _shadowDistance = 60.0f;
    bool _keepLastFrame = false;
    bool _drawingOn = true;
    bool _lodSelection = true;
    Image _lastFrame;
    bool _drawing = false;  // between BeginDraw and the present, unless minimised
    HookHandle _beginHook;
    HookHandle _drawHook;
    HookHandle _sceneEndHook;
    HookHandle _presentHook;
};

}  // namespace engine
