/*
 * Keeps one byte per texel, above 128 for standing grass and 0 once cut, and derives the counts,
 * progress and events from it. Initialize needs the grass manager's area and a ready mask source;
 * it loads the bytes, counts what is already cut and queues the saved hay. From then on LateUpdate
 * sends out some of that hay and sweeps the registered erasers. That sweep and the shape-based
 * Erase share the same tail: apply the texture, announce the count, then raise the total and the
 * level's progress.
 */
#include "world/grass/GrassMap.h"

#include "world/grass/IGrassCircleEraser.h"
#include "world/grass/IGrassManager.h"
#include "world/grass/IGrassMaskSource.h"

#include "core/config/GrassConfig.h"
#include "core/config/HayConfig.h"
#include "core/config/LevelGenConfig.h"
#include "core/features/Features.h"
#include "core/level/IGcLevel.h"
#include "core/profile/GameProfile.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/di/Resolver.h"
#include "engine/text/rounding.h"
#include "world/gen/IHaveLevelGenConfig.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace game {

void GrassMap::Inject(engine::di::Resolver& r) {
    Construct(Collaborators{r.TryResolve<Features>(), r.Resolve<IGrassManager>(), r.Resolve<GrassConfig>(),
                            r.Resolve<IGcLevel>(), r.Resolve<IGrassMaskSource>(), r.Resolve<IHaveLevelGenConfig>(),
                            r.Resolve<GameProfile>(), r.TryResolve<HayConfig>()});
}

void GrassMap::Construct(Collaborators deps) {
    _d = std::move(deps);
}

void GrassMap::Initialize() {
    // The same first-LOD density that the manager multiplies into GrassArea_texels, so cell and
    // texel coordinates agree. With density 0 the mask is empty, TexelRange returns false and
    // nothing can be cut.
    _density = (_d.grassConfig && !_d.grassConfig->LODs.empty()) ? _d.grassConfig->LODs.front().Density : 0;

    _restoreTexels.clear();
    const auto& levelGen = _d.haveLevelGenConfig ? _d.haveLevelGenConfig->LevelGenConfig() : nullptr;
    if (levelGen) {
        // Each listed type gets an empty list up front. CollectRestorePoint adds no keys, so a
        // type absent here is recognised as missing from the record.
        for (const LevelGrassData& grass : levelGen->Grass) {
            if (!_restoreTexels.emplace(grass.Color, std::vector<glm::ivec2>{}).second)
                engine::Log::Warning("GrassMap: grass type {} is listed twice in the island's LevelGenConfig",
                                     engine::EnumName(grass.Color));
        }
    }

    _grassArea = _d.grassManager->GrassArea_w();
    _size = _d.grassManager->GrassArea_texels();

    // The texture must have its final size before LoadMask, which writes straight into its bytes.
    _texture = GrassMaskTexture(_size.x, _size.y, 0);
    const auto texels = static_cast<size_t>(_texture.Width()) * static_cast<size_t>(_texture.Height());
    _d.maskSource->LoadMask(std::span<std::uint8_t>(_texture.Data(), texels), _size);

    const Map<EGrass>& cells = _d.grassManager->GrassCells();
    const RectInt area = cells.CellsRect();
    const int d = _density;
    // Grass is counted from the cells and standing grass from the mask; the difference is what was
    // cut. Ten grass cells at density 8 make 640 texels, and if 600 stand, 40 are cut and progress
    // starts at 0.0625.
    int total = 0;
    int standingCount = 0;
    for (int cy = area.min.y; cy < area.max().y; ++cy)
        for (int cx = area.min.x; cx < area.max().x; ++cx) {
            const EGrass type = cells.Get(cx, cy);
            if (type != EGrass::None) total += d * d;
            for (int i = 0; i < d; ++i)
                for (int j = 0; j < d; ++j) {
                    const glm::ivec2 t{d * (cx - _grassArea.min.x) + j, d * (cy - _grassArea.min.y) + i};
                    if (t.x < 0 || t.y < 0 || t.x >= _size.x || t.y >= _size.y) continue;
                    const bool standing = _texture.Get(t.x, t.y) > 128;
                    if (standing) ++standingCount;
                    CollectRestorePoint(standing, type, t);
                }
        }
    _totalGrassCount = total;
    // Texels cut in earlier plays count: a reload starts at the share saved before.
    _erasedTotal.SetValue(total - standingCount);
    _d.gcLevel->SetProgress(Share(_erasedTotal.Value()));

    _texture.Apply();
    _initialized = true;
    // Comes last because the caps use the erased total and the texel lists filled above. The first
    // batch goes out from here, before any LateUpdate.
    Restore();
}

void GrassMap::CollectRestorePoint(bool standing, EGrass type, glm::ivec2 t) {
    // Only cut texels of a type with saved hay are kept, so the lists stay empty when there is
    // nothing to put back.
    if (standing || type == EGrass::None || !_d.gameProfile) return;
    const auto hay = _d.gameProfile->SpawnedHays.find(type);
    if (hay == _d.gameProfile->SpawnedHays.end() || hay->second == 0) return;
    auto list = _restoreTexels.find(type);
    if (list == _restoreTexels.end()) {
        // A cell type the island's record does not list: its hay is not restored, the island still loads.
        if (std::find(_missingRestoreTypes.begin(), _missingRestoreTypes.end(), type) == _missingRestoreTypes.end()) {
            _missingRestoreTypes.push_back(type);
            engine::Log::Warning(
                "GrassMap: grass type {} is missing from the island's LevelGenConfig; its hay is not restored",
                engine::EnumName(type));
        }
        return;
    }
    list->second.push_back(t);
}

void GrassMap::Restore() {
    _pendingRestore.clear();
    if (!_d.gameProfile) return;
    // A saved count is at most what the cut ground can have made: no more hay than cut texels
    // of its type, nor than the cut area holds at one hay per GrassCellsIn1hay.
    const int d = std::max(_density, 1);
    // The cut area is taken over all grass types together. At density 8, 640 cut texels are 10
    // cells; with 4 cells per hay the cap is 10 / 4 cut down to 2, plus 1 for a piece in progress,
    // so 3, or fewer if the type has fewer cut texels.
    const double cutCells = static_cast<double>(_erasedTotal.Value()) / (static_cast<double>(d) * d);
    const float perHay = _d.hayConfig ? _d.hayConfig->GrassCellsIn1hay : 0.0f;
    for (auto& [type, n] : _d.gameProfile->SpawnedHays) {
        if (n <= 0) continue;
        const auto list = _restoreTexels.find(type);
        if (list == _restoreTexels.end()) continue;
        std::int64_t cap = static_cast<std::int64_t>(list->second.size());
        if (perHay > 0 && cap > 0) cap = std::min<std::int64_t>(cap, static_cast<std::int64_t>(cutCells / perHay) + 1);
        if (n > cap) {
            engine::Log::Warning("GrassMap: {} {} hay saved, more than its cut grass can have made; restoring {}", n,
                                 engine::EnumName(type), cap);
            // n refers to the profile's own entry, so the reduced count replaces the saved one as
            // well.
            n = static_cast<int>(cap);
        }
        if (n > 0) _pendingRestore.push_back({type, n});
    }
    RestoreSome();
}

// Takes from the front of the queue until the budget runs out. With 100 and 20 pieces pending, the
// first call sends 64 of the first type and the second call sends its last 36 and all 20 of the
// other.
void GrassMap::RestoreSome() {
    // A few per frame: a full island's hay would hold the first frame for seconds.
    int budget = RestorePerFrame;
    while (budget > 0 && !_pendingRestore.empty()) {
        PendingRestore& next = _pendingRestore.front();
        const auto& texels = _restoreTexels[next.type];
        // At least 1 here: Restore queues a type only after capping its count by the size of this
        // list.
        const int count = static_cast<int>(texels.size());
        for (; next.left > 0 && budget > 0; --next.left, --budget) {
            // Each piece picks its texel independently, so several may land on the same one.
            const glm::ivec2 t = texels[engine::Random::Shared().Range(0, count)];
            _onRestoreBlock.Execute(ErasedTexel{TextureToWorld(t), next.type, t});
        }
        if (next.left == 0) _pendingRestore.erase(_pendingRestore.begin());
    }
}

void GrassMap::LateUpdate() {
    if (!_pendingRestore.empty()) RestoreSome();
    EraseFrame();
}

void GrassMap::OnDestroy() {
    // Swapping in a default texture drops the mask bytes. GrassMapSaver compares the mask's size
    // with its own before it writes, so it stops saving once the mask is gone.
    _texture = GrassMaskTexture();
    _erasers.clear();
}

// --- Erasers

void GrassMap::AddCircleErasers(const std::vector<GrassEraserRef>& erasers) {
    for (const GrassEraserRef& e : erasers) AddCircleEraser(e);
}

void GrassMap::AddCircleEraser(GrassEraserRef eraser) {
    const IGrassCircleEraser* e = eraser.Get();
    if (!e) return;
    // Erasers are grouped by the parent they have at registration, and each group is swept over
    // one joint rectangle. Erasers under different parents thus do not stretch a common rectangle
    // across the ground between them. The pointer serves only as a key and is never dereferenced.
    const engine::Transform* parent = e->Parent();
    auto group = std::find_if(_erasers.begin(), _erasers.end(), [&](const Group& g) { return g.parent == parent; });
    if (group == _erasers.end()) {
        _erasers.push_back(Group{parent, {}});
        group = std::prev(_erasers.end());
    }
    // One copy per eraser: a double registration must not leave a ghost after one removal.
    if (std::find(group->members.begin(), group->members.end(), eraser) == group->members.end())
        group->members.push_back(eraser);
}

void GrassMap::RemoveCircleEraser(GrassEraserRef eraser) {
    // Found by identity rather than through its parent: a dead eraser can no longer be asked.
    for (Group& g : _erasers) {
        auto it = std::find(g.members.begin(), g.members.end(), eraser);
        if (it == g.members.end()) continue;
        // The group stays even when empty; EraseFrame skips it, and the parent's next eraser joins
        // it again.
        g.members.erase(it);
        return;
    }
}

int GrassMap::PendingRestoreCount() const {
    int n = 0;
    for (const PendingRestore& p : _pendingRestore) n += p.left;
    return n;
}

size_t GrassMap::MemberCount() const {
    size_t n = 0;
    for (const Group& g : _erasers)
        n += static_cast<size_t>(
            std::count_if(g.members.begin(), g.members.end(), [](const GrassEraserRef& e) { return e.IsAlive(); }));
    return n;
}

// --- Coordinates

std::span<const std::uint8_t> GrassMap::MaskRow(int y) const {
    // Rows lie one after another without gaps. The caller must pass a row inside the mask, and the
    // span lasts only as long as the current texture.
    const auto width = static_cast<size_t>(_texture.Width());
    return {_texture.Data() + static_cast<size_t>(y) * width, width};
}

// With the area starting at x = 2 and density 8, world x 3.5 becomes texel 12, and TextureToWorld
// turns 12 back into 3.5. The result is not clamped, so points outside the area give negative or
// too large texels.
glm::ivec2 GrassMap::WorldToTexture(glm::vec2 p) const {
    const float d = static_cast<float>(_density);
    return {engine::RoundToInt(d * (p.x - static_cast<float>(_grassArea.min.x))),
            engine::RoundToInt(d * (p.y - static_cast<float>(_grassArea.min.y)))};
}

glm::vec2 GrassMap::TextureToWorld(int x, int y) const {
    if (_density <= 0) return glm::vec2(_grassArea.min);
    const float d = static_cast<float>(_density);
    return {static_cast<float>(_grassArea.min.x) + static_cast<float>(x) / d,
            static_cast<float>(_grassArea.min.y) + static_cast<float>(y) / d};
}

EGrass GrassMap::TypeAt(glm::vec2 p) const {
    // Floor, not a plain cast, keeps -0.5 in cell -1; a cast would move it to cell 0.
    return _d.grassManager->GrassCells().GetSafe(static_cast<int>(std::floor(p.x)), static_cast<int>(std::floor(p.y)));
}

bool GrassMap::TexelRange(const GrassRect& bounds, glm::ivec2& lo, glm::ivec2& hi) const {
    // Both ends are inclusive. Rounding may take in an edge texel just outside the rectangle,
    // which the callers' exact tests reject, but it does not lose one inside.
    const glm::ivec2 a = WorldToTexture(bounds.min);
    const glm::ivec2 b = WorldToTexture(bounds.max);
    lo = {std::max(a.x, 0), std::max(a.y, 0)};
    hi = {std::min(b.x, _size.x - 1), std::min(b.y, _size.y - 1)};
    return lo.x <= hi.x && lo.y <= hi.y;
}

// --- Erasing

bool GrassMap::CapsuleContains(glm::vec2 p, const game::EraseData& e) {
    const glm::vec2 v = e.CurrentPosition - e.PreviousPosition;
    const float vv = v.x * v.x + v.y * v.y;
    if (!(vv > 0.0f)) return false;  // an eraser that did not move cuts nothing
    // Projects p onto the path and clamps to its ends, which makes the caps round. For a move from
    // (0,0) to (4,0) with radius 1, the point (5,0) gives t = 1.25, clamped to 1; its distance to
    // (4,0) is exactly 1, so it is outside.
    float t = ((p.x - e.PreviousPosition.x) * v.x + (p.y - e.PreviousPosition.y) * v.y) / vv;
    t = std::clamp(t, 0.0f, 1.0f);
    const glm::vec2 q = e.PreviousPosition + v * t;
    const glm::vec2 dq = p - q;
    return dq.x * dq.x + dq.y * dq.y < e.Radius * e.Radius;
}

int GrassMap::EraseFrame() {
    if (!_initialized) return 0;
    int count = 0;
    for (Group& g : _erasers) {
        // Dropping dead handles first is what allows Get() to be used without a null test below.
        std::erase_if(g.members, [](const GrassEraserRef& e) { return !e.IsAlive(); });
        if (g.members.empty()) continue;
        GrassRect bounds;
        _eraseList.clear();
        for (const GrassEraserRef& e : g.members) {
            bounds = bounds.Unite(e.Get()->Bounds());
            _eraseList.push_back(e.Get()->EraseData());
        }
        count += CapsuleErase(bounds, _eraseList);
    }
    // One texture update covers all groups. Erased goes out before AddErased, so its listeners
    // still find the previous ErasedTotal.
    if (count > 0) {
        _texture.Apply();
        _erased.Execute(count);
        AddErased(count);
    }
    return count;
}

int GrassMap::CapsuleErase(const GrassRect& bounds, const std::vector<game::EraseData>& list) {
    glm::ivec2 lo, hi;
    if (!TexelRange(bounds, lo, hi)) return 0;
    std::uint8_t* bytes = _texture.Data();
    const int width = _texture.Width();
    int count = 0;
    for (int y = lo.y; y <= hi.y; ++y) {
        std::uint8_t* row = bytes + static_cast<size_t>(y) * width;
        for (int x = lo.x; x <= hi.x; ++x) {
            if (row[x] <= 128) continue;
            const glm::vec2 p = TextureToWorld(x, y);
            for (const game::EraseData& e : list) {
                if (!CapsuleContains(p, e)) continue;
                // The byte is cleared before the announcement, and the break leaves the eraser
                // loop, so a texel under overlapping capsules is counted and announced once. Later
                // groups skip it as already cut.
                row[x] = 0;
                ++count;
                Announce(x, y, p);
                break;
            }
        }
    }
    return count;
}

// Cuts an arbitrary shape at once. The bounds must enclose the shape, because isInside is asked
// only about texels within them. Nothing happens before Initialize or while the GrassErase feature
// is disabled.
void GrassMap::Erase(const GrassRect& bounds, const std::function<bool(glm::vec2)>& isInside) {
    if (!_initialized) return;
    if (_d.features && _d.features->IsFeatureDisabled(EFeature::GrassErase)) return;
    glm::ivec2 lo, hi;
    if (!TexelRange(bounds, lo, hi)) return;
    int count = 0;
    for (int y = lo.y; y <= hi.y; ++y)
        for (int x = lo.x; x <= hi.x; ++x) {
            const glm::vec2 p = TextureToWorld(x, y);
            if (!isInside(p) || _texture.Get(x, y) < 128) continue;
            _texture.Set(x, y, 0);
            ++count;
            Announce(x, y, p);
        }
    if (count > 0) {
        _texture.Apply();
        _erased.Execute(count);
        AddErased(count);
    }
}

void GrassMap::AddErased(int count) {
    const int total = _erasedTotal.Value() + count;
    _erasedTotal.SetValue(total);
    _d.gcLevel->SetProgress(Share(total));
}

float GrassMap::Share(int erased) const {
    // An island without grass has nothing to mow: its progress stays 0 instead of 0/0.
    if (_totalGrassCount <= 0) return 0.0f;
    return static_cast<float>(erased) / static_cast<float>(_totalGrassCount);
}

}  // namespace game
