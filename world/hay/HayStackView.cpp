/*
 * Shows a stack as two parts: full layers are voxels of a 3D texture on one cube, and the
 * unfinished layer is made of real pieces listed in `_topLayer`. A piece arrives by flight or by
 * Load, which colours its voxel and lists it; when the count reaches a whole layer,
 * SetupHayStackCube grows the cube and returns the loose pieces to the pool. Unloading goes the
 * other way and respawns pieces from the type list. That list belongs to the caller and is kept by
 * pointer from SetupHayStackCube on.
 */
#include "world/hay/HayStackView.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/di/Resolver.h"
#include "engine/render/InstancedMeshRenderer.h"
#include "engine/render/Texture3D.h"
#include "engine/tween/Tweens.h"
#include "world/hay/HayRendererAssets.h"
#include "world/hay/IHayPropBlocks.h"

#include <glm/common.hpp>

#include <algorithm>
#include <cmath>

namespace game {

namespace {

// The layer area is a divisor throughout this class, so it must not be 0. Only the bad values are
// raised: a 0 x 4 layer becomes 1 x 4.
HayStackView::Settings Sanitized(HayStackView::Settings s) {
    if (s.BaseSizeInt.x < 1 || s.BaseSizeInt.y < 1 || s.MaxLevelCapacity < 1) {
        engine::Log::Warning("HayStackView: layer size {}x{} and {} layers are not usable; using at least 1 each",
                             s.BaseSizeInt.x, s.BaseSizeInt.y, s.MaxLevelCapacity);
        s.BaseSizeInt = glm::max(s.BaseSizeInt, glm::ivec2(1));
        s.MaxLevelCapacity = std::max(s.MaxLevelCapacity, 1);
    }
    return s;
}

// Clamped before the cast, as a value above 1 would wrap around in eight bits; 0.5 becomes 128.
// Alpha is dropped.
engine::Rgb8 ToRgb8(const glm::vec4& c) {
    auto channel = [](float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
    return {channel(c.r), channel(c.g), channel(c.b)};
}

// Stands in when no HayConfig was resolved, so flights still have timings.
const HayConfig& Defaults() {
    static const HayConfig config;
    return config;
}

}  // namespace

HayStackView::HayStackView() : HayStackView(Settings{}) {}

HayStackView::HayStackView(Settings settings) : _settings(Sanitized(settings)) {}

HayStackView::~HayStackView() {
    KillFlights();
}

// The order matters: the setter gets its drawer before Setup, or the material values would be
// skipped. Loose pieces and the cube sit under separate children because the pieces' parent is
// rescaled on its own.
HayStackView& HayStackView::Create(engine::GameObject& object, const Settings& settings,
                                   const HayStackCubeSetter::Settings& cube) {
    HayStackView& view = object.AddComponent<HayStackView>(settings);
    engine::GameObject& hays = object.CreateChild("Hays");
    engine::GameObject& cubeObject = object.CreateChild("Cube");
    auto& drawer = cubeObject.AddComponent<engine::InstancedMeshRenderer>(HayRendererAssets::CubeMesh(),
                                                                          HayRendererAssets::CubeMaterial());
    auto& setter = cubeObject.AddComponent<HayStackCubeSetter>(cube);
    setter.SetCube(drawer);
    view.SetParts(hays.GetTransform(), setter);
    // Empty until the first full layer.
    setter.Setup({view._settings.BaseSizeInt.x, 0, view._settings.BaseSizeInt.y}, 0);
    return view;
}

// Each of these may be absent: without a pool nothing is respawned, without a config the defaults
// apply, and without grass types hay is white.
void HayStackView::Inject(engine::di::Resolver& resolver) {
    Collaborators deps;
    deps.hayPool = resolver.TryResolve<Hay::Pool>();
    deps.hayConfig = resolver.TryResolve<HayConfig>();
    deps.grassTypesConfig = resolver.TryResolve<GrassTypesConfig>();
    deps.hayPropBlocks = resolver.TryResolve<IHayPropBlocks>();
    Construct(std::move(deps));
}

void HayStackView::Construct(Collaborators deps) {
    _deps = std::move(deps);
}

void HayStackView::SetParts(engine::Transform& haysParent, HayStackCubeSetter& cubeSetter) {
    _haysParent = engine::Ref<engine::Transform>(&haysParent);
    _cubeSetter = engine::Ref<HayStackCubeSetter>(&cubeSetter);
    // Covers a texture made before the cube was known; EnsureTexture covers the opposite order.
    if (_texture) cubeSetter.SetTexture(_texture);
}

engine::Transform* HayStackView::HaysParent() const {
    return _haysParent.Get();
}

// The first announcement waits until the texture exists. OnEnable stays silent before this, so
// listeners do not hear of a view that is not ready.
void HayStackView::Start() {
    EnsureTexture();
    _isStarted = true;
    _onEnabled.OnNext(this);
}

void HayStackView::OnEnable() {
    if (_isStarted) _onEnabled.OnNext(this);
}

void HayStackView::OnDestroy() {
    KillFlights();
}

// Stops every tween before any storage is reset, since the tween callbacks hold raw pointers to
// the flights. Recycle drops each landing callback without calling it. A second call, from the
// destructor after OnDestroy, finds an empty list.
void HayStackView::KillFlights() {
    for (auto& f : _flights) f->tween->Kill();
    for (auto& f : _flights) Recycle(std::move(f));
    _flights.clear();
}

bool HayStackView::IsActive() const {
    return GetGameObject().ActiveInHierarchy();
}

// Made on demand, because hay may be loaded before Start. The texture is one voxel per hay, with
// layers along y, and begins in the green grass's hay colour.
void HayStackView::EnsureTexture() {
    if (_texture) return;
    const int x = _settings.BaseSizeInt.x, z = _settings.BaseSizeInt.y;
    _sizeInt = {x, 0, z};
    _topLayer.reserve(static_cast<size_t>(_layout.LayerArea()));
    _texture = std::make_shared<engine::Texture3D>(x, _settings.MaxLevelCapacity, z, ToRgb8(HayColorOf(EGrass::Green)));
    if (auto* cube = _cubeSetter.Get()) cube->SetTexture(_texture);
}

glm::vec3 HayStackView::LocalStackPos(int index, const glm::vec3& haySize) const {
    return _layout.LocalStackPos(index, haySize);
}

glm::vec3 HayStackView::GetHayUnloadPos(int n) const {
    const auto* cube = _cubeSetter.Get();
    // Uses the squashed size from the last Setup, so the point matches the stack as drawn; the
    // height is then capped.
    const glm::vec3 haySize = cube ? cube->HaySize() : HayRendererAssets::HaySize();
    glm::vec3 p = GetTransform().Position() + LocalStackPos(n, haySize);
    p.y = std::min(p.y, _settings.HayMaxUnloadHeight);
    return p;
}

glm::vec3 HayStackView::CalcHayStackTopPosition(int n) const {
    const auto* cube = _cubeSetter.Get();
    const int area = _layout.LayerArea();
    const glm::ivec3 size{_settings.BaseSizeInt.x, n / area, _settings.BaseSizeInt.y};
    glm::vec3 haySize = cube ? cube->OrigHaySize() : HayRendererAssets::HaySize();
    // Works out the squash for `n` itself instead of reading the cube's present one, so `n` may
    // differ from the count last set up.
    if (cube) haySize.y *= cube->CalcCubeScaleY(size, n);
    return GetTransform().Position() + LocalStackPos(n, haySize);
}

void HayStackView::SetupHayStackCube(int collected, const std::vector<EGrass>& types) {
    _hayTypes = &types;
    const int area = _layout.LayerArea();
    // With 6 hay per layer, 13 collected means 2 cube layers and 1 loose piece. At 12 the cube
    // covers everything, so the loose pieces must go or they would be drawn inside it.
    if (collected % area == 0) ReturnTopLayer();
    auto* cube = _cubeSetter.Get();
    if (!cube) return;
    cube->Setup({_settings.BaseSizeInt.x, collected / area, _settings.BaseSizeInt.y}, collected);
    // Loose pieces are squashed together with the cube, so they sit level on its top.
    if (auto* parent = _haysParent.Get()) parent->SetLocalScale(cube->HayScale());
}

void HayStackView::ReturnTopLayer() {
    for (auto& ref : _topLayer) {
        Hay* hay = ref.Get();
        // The piece may have been destroyed elsewhere; its entry is simply dropped by the clear
        // below.
        if (!hay) continue;
        hay->GetGameObject().SetActive(false);
        if (_deps.hayPool) _deps.hayPool->Despawn(*hay);
    }
    _topLayer.clear();
}

void HayStackView::StartLoadAnimation(Hay& hay, int index, engine::tween::Callback<void()> done) {
    engine::Transform* parent = _haysParent.Get();
    if (!parent) {
        // With nowhere to fly to, the landing is reported at once so that the caller can settle
        // its reservation.
        if (done) done();
        return;
    }
    const HayConfig& config = _deps.hayConfig ? *_deps.hayConfig : Defaults();
    const auto* cube = _cubeSetter.Get();
    const glm::vec3 origSize = cube ? cube->OrigHaySize() : HayRendererAssets::HaySize();

    // A landed flight's storage flies again, reset to a new one's state.
    std::unique_ptr<Flight> flight;
    if (_spareFlights.empty()) {
        flight = std::make_unique<Flight>();
    } else {
        flight = std::move(_spareFlights.back());
        _spareFlights.pop_back();
    }
    Flight& f = *flight;
    engine::Transform& t = hay.GetTransform();
    f.hay = engine::Ref<Hay>(&hay);
    f.index = index;
    f.start = t.Position();
    f.startRotation = t.Rotation();
    f.startScale = t.LocalScale();
    // After landing the piece has its start scale under this parent, which appears as the product
    // of both. Ending the flight at that product avoids a jump in size.
    f.endScale = f.startScale * parent->LossyScale();
    // Indexes above the visible capacity all aim at the slot of that capacity. The unsquashed size
    // is right here, because the parent's own scale squashes the offset in TransformPoint.
    f.offset = LocalStackPos(std::min(index, _settings.MaxVisibleHayCapacity), origSize);
    // A slot 2 above the start, with a base height of 3 and a multiplier of 0.5, gives an arc of
    // 4.
    f.height = config.CollectTweenHeight +
               (GetTransform().TransformPoint(f.offset).y - f.start.y) * config.CollectTweenDeltaYMul;
    const float dy = parent->TransformPoint(f.offset).y - f.start.y;
    const float d = config.CollectTweenDuration;
    // At least the configured time; longer when the way up and over would beat the speed limit.
    float duration = 0.0f;
    // With d = 0.5, height 4, dy 2 and a limit of 6, the needed speed is 12, so the time doubles
    // to 1. A limit of 0 or less turns this off, and a d of 0 or less gives no duration and avoids
    // the division.
    if (d > 0.0f)
        duration = _settings.HayMaxSpeed > 0.0f ? d * std::max(1.0f, (f.height + dy) / d / _settings.HayMaxSpeed) : d;
    f.done = std::move(done);
    // One tween per flight: each step re-aims at the slot, so the flight follows the vehicle.
    Flight* fp = &f;
    f.tween = engine::tween::DoValue(0.0f, 1.0f, duration, [this, fp](float progress) { StepFlight(*fp, progress); });
    f.tween->SetEase(engine::tween::EaseFromName(config.CollectTweenEase).value_or(engine::tween::EEase::Linear))
        .OnComplete([this, fp] { Land(*fp); });
    _flights.push_back(std::move(flight));
}

void HayStackView::StepFlight(Flight& f, float t) {
    Hay* hay = f.hay.Get();
    engine::Transform* parent = _haysParent.Get();
    // Only the movement is skipped; the tween runs on, so Land can still report the piece.
    if (!hay || !parent) return;
    // The target follows the moving vehicle; the arc peaks halfway at the flight's height.
    const glm::vec3 target = parent->TransformPoint(f.offset);
    // Holds position, rotation and scale within their ends when the ease overshoots. The arc takes
    // the raw value: 0 at both ends, 0.75 at a quarter and 1 halfway.
    const float c = std::clamp(t, 0.0f, 1.0f);
    const float arc = 1.0f - (2.0f * t - 1.0f) * (2.0f * t - 1.0f);
    engine::Transform& ht = hay->GetTransform();
    ht.SetPosition(f.start + (target - f.start) * c + glm::vec3(0.0f, 1.0f, 0.0f) * arc * f.height);
    ht.SetRotation(glm::slerp(f.startRotation, parent->Rotation(), c));
    ht.SetLocalScale(f.startScale + (f.endScale - f.startScale) * c);
}

void HayStackView::Land(Flight& landing) {
    auto it = std::find_if(_flights.begin(), _flights.end(), [&](const auto& f) { return f.get() == &landing; });
    if (it == _flights.end()) return;
    // Out of the list first: the owner's callback may start new flights.
    std::unique_ptr<Flight> f = std::move(*it);
    _flights.erase(it);
    Hay* hay = f->hay.Get();
    engine::Transform* parent = _haysParent.Get();
    if (hay && parent) {
        engine::Transform& ht = hay->GetTransform();
        ht.SetParent(parent, true);
        ht.SetLocalScale(f->startScale);
        // Takes the uncapped index, so the voxel is already right when this layer becomes part of
        // the cube.
        SetTexturePixel(f->index, hay->Color);
        // Listed before the callback runs: the owner's count may complete the layer there, and
        // ReturnTopLayer must then find this piece too.
        _topLayer.push_back(f->hay);
    }
    // The owner counts the landing even when the piece was destroyed on the way.
    if (f->done) f->done();
    // Waits until the callback has returned, because resetting the flight destroys that callback.
    Recycle(std::move(f));
}

// Assigning an empty flight releases the piece's reference, the tween and the callback, so spare
// storage keeps nothing alive.
void HayStackView::Recycle(std::unique_ptr<Flight> flight) {
    *flight = Flight{};
    _spareFlights.push_back(std::move(flight));
}

// Ends in the same state as a landed flight, without the tween. The local scale is saved and
// restored because reparenting may rewrite it.
void HayStackView::Load(Hay& hay, int index) {
    engine::Transform* parent = _haysParent.Get();
    if (!parent) return;
    const auto* cube = _cubeSetter.Get();
    const glm::vec3 origSize = cube ? cube->OrigHaySize() : HayRendererAssets::HaySize();
    engine::Transform& t = hay.GetTransform();
    const glm::vec3 scale = t.LocalScale();
    t.SetParent(parent, true);
    t.SetPosition(parent->TransformPoint(LocalStackPos(std::min(index, _settings.MaxVisibleHayCapacity), origSize)));
    t.SetRotation(parent->Rotation());
    t.SetLocalScale(scale);
    SetTexturePixel(index, hay.Color);
    _topLayer.push_back(engine::Ref<Hay>(&hay));
}

// No piece is made, so this hay shows only through its voxel or once a refill spawns it.
void HayStackView::Load(EGrass type, int index) {
    SetTexturePixel(index, HayColorOf(type));
}

// An unlisted type takes the green grass's colour, and white is used when that is missing too.
glm::vec4 HayStackView::HayColorOf(EGrass type) const {
    if (const auto* types = _deps.grassTypesConfig.get()) {
        auto it = types->Types.find(type);
        if (it == types->Types.end()) it = types->Types.find(EGrass::Green);
        if (it != types->Types.end()) return it->second.HayColor;
    }
    return glm::vec4(1.0f);
}

void HayStackView::SetTexturePixel(int index, const glm::vec4& colour) {
    if (index < 0) return;
    EnsureTexture();
    // Layers at or above the texture's capacity have no voxel: the write is dropped, and the
    // cube's shader shows the texture's top layer for them.
    const HayStackLayout::Slot slot = _layout.SlotOf(index);
    _texture->SetPixel(slot.Column, slot.Layer, slot.Row, ToRgb8(colour));
}

bool HayStackView::TryUnloadHay(Hay*& hay) {
    hay = nullptr;
    // Takes the newest piece, passing over entries whose hay has been destroyed.
    while (!_topLayer.empty() && !hay) {
        hay = _topLayer.back().Get();
        _topLayer.pop_back();
    }
    // Opens the layer below once the loose pieces run out. With 6 per layer and 5 types left, this
    // spawns pieces 0 to 4. They are not handed out by this call, so the result can be null even
    // though pieces now exist.
    if (_topLayer.empty()) FillTopLayer(_layout.LayerArea());
    return hay != nullptr;
}

// Spawns the last `count` entries of the type list, or all of them if there are fewer. Load
// appends to `_topLayer`, so callers empty that list first.
void HayStackView::FillTopLayer(int count) {
    if (!_hayTypes || !_deps.hayPool) return;
    const std::vector<EGrass>& types = *_hayTypes;
    const int n = static_cast<int>(types.size());
    for (int i = std::max(n - count, 0); i < n; ++i) {
        // The spawn point is only a placeholder; Load moves the piece to its slot straight away.
        Hay& hay = _deps.hayPool->Spawn(glm::vec3(0.0f, -10.0f, 0.0f), glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
        hay.SetKinematic(true);
        if (_deps.hayPropBlocks) _deps.hayPropBlocks->SetPropertyBlock(hay, types[i]);
        Load(hay, i);
    }
}

void HayStackView::RedrawTopLayer() {
    if (!_hayTypes || _hayTypes->empty()) return;
    ReturnTopLayer();
    // The remainder is the unfinished layer: 13 types at 6 per layer respawn one piece, and 12
    // respawn none because the cube shows them all.
    FillTopLayer(static_cast<int>(_hayTypes->size()) % _layout.LayerArea());
}

// The cube holds this flag and combines it with the endless one; without a cube the call has no
// effect.
void HayStackView::SetFullState(bool full) {
    if (auto* cube = _cubeSetter.Get()) cube->SetFullState(full);
}

void HayStackView::SetInfiniteTrunkState(bool infinite) {
    if (auto* cube = _cubeSetter.Get()) cube->SetInfiniteTrunkState(infinite);
}

}  // namespace game
