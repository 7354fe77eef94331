#pragma once
// The island's cut mask: its CPU bytes are the one picture of the standing/cut grass. Builds it at
// start from the saved state (through its mask source), clears the standing texels inside every
// eraser group's swept capsules each frame, announces each cleared texel with its world position,
// grass type and texel, and reports the mowed share to the level flow. Also restores the saved
// hay pieces lying on cut ground. Island scene component, bound by its interfaces.

#include "world/grass/EraseData.h"
#include "world/grass/GrassMaskTexture.h"
#include "world/grass/IGrassMap.h"
#include "world/grass/IGrassMaskView.h"

#include "core/config/EGrass.h"
#include "engine/core/Component.h"
#include "engine/di/IInitializable.h"
#include "engine/di/IInjectable.h"
#include "engine/di/Interfaces.h"
#include "engine/rx/ReactiveCommand.h"
#include "engine/rx/ReactiveProperty.h"
#include "world/grid/RectInt.h"

#include <map>
#include <memory>
#include <vector>

namespace engine {
class Transform;
}

namespace game {

class Features;
class GameProfile;
class IGcLevel;
class IGrassManager;
class IGrassMaskSource;
class IHaveLevelGenConfig;
struct GrassConfig;
struct HayConfig;

class GrassMap final : public engine::Component,
                       public IGrassMap,
                       public IGrassMaskView,
                       public engine::di::IInjectable,
                       public engine::di::IInitializable {
public:
    using Interfaces = engine::di::Interfaces<IGrassMap, IGrassMaskView, engine::di::IInitializable>;

    struct Collaborators {
        std::shared_ptr<Features> features;  // optional: without it every feature is on
        std::shared_ptr<IGrassManager> grassManager;
        std::shared_ptr<const GrassConfig> grassConfig;
        std::shared_ptr<IGcLevel> gcLevel;
        std::shared_ptr<IGrassMaskSource> maskSource;  // the saved state the mask starts from
        std::shared_ptr<IHaveLevelGenConfig> haveLevelGenConfig;
        std::shared_ptr<GameProfile> gameProfile;
        std::shared_ptr<const HayConfig> hayConfig = nullptr;  // optional: caps the restored hay by cut area
    };

    // Saved hay put back per frame.
    static constexpr int RestorePerFrame = 64;

    // --- Wiring: Inject resolves the dependencies; tests call Construct.
    void Inject(engine::di::Resolver& resolver) override;
    void Construct(Collaborators deps);

    // Transforms, the mask from its source, counts and progress, hay restore.
    void Initialize() override;

    // --- IGrassMap (ErasedOne also serves IGrassMaskView)
    engine::rx::Observable<ErasedTexel> ErasedOne() const override { return _erasedOne; }
    engine::rx::Observable<int> Erased() const override { return _erased; }
    const engine::rx::ReadOnlyReactiveProperty<int>& ErasedTotal() const override { return _erasedTotal; }
    const GrassMaskTexture& Texture() const override { return _texture; }
    engine::rx::Observable<ErasedTexel> OnRestoreBlock() const override { return _onRestoreBlock; }
    void AddCircleErasers(const std::vector<GrassEraserRef>& erasers) override;
    void AddCircleEraser(GrassEraserRef eraser) override;
    void RemoveCircleEraser(GrassEraserRef eraser) override;
    glm::ivec2 WorldToTexture(glm::vec2 worldXZ) const override;
    glm::vec2 TextureToWorld(int x, int y) const override;
    glm::vec2 TextureToWorld(glm::ivec2 uv) const { return TextureToWorld(uv.x, uv.y); }
    void Erase(const GrassRect& bounds, const std::function<bool(glm::vec2)>& isInside) override;

    // --- IGrassMaskView
    glm::ivec2 MaskSize() const override { return {_texture.Width(), _texture.Height()}; }
    std::span<const std::uint8_t> MaskRow(int y) const override;

    // --- The frame's pass (LateUpdate, after every eraser refreshed in Update)
    // Sweeps every group; returns the texels cleared.
    int EraseFrame();

    // Whether p lies strictly inside the capsule; a capsule of zero length holds nothing.
    static bool CapsuleContains(glm::vec2 p, const game::EraseData& e);

    glm::ivec2 Size() const { return _size; }
    int TotalGrassCount() const { return _totalGrassCount; }
    // Saved hay not yet put back (restoring takes a few frames), and the frame's share of it
    // (LateUpdate; at most RestorePerFrame pieces).
    int PendingRestoreCount() const;
    void RestoreSome();
    // Number of eraser groups and of members still alive (diagnostics and tests).
    size_t GroupCount() const { return _erasers.size(); }
    size_t MemberCount() const;

protected:
    void LateUpdate() override;
    void OnDestroy() override;

private:
    struct Group {
        const engine::Transform* parent;
        std::vector<GrassEraserRef> members;
    };

    // Column and row ranges of the texels under a world rectangle; false when empty.
    bool TexelRange(const GrassRect& bounds, glm::ivec2& lo, glm::ivec2& hi) const;
    int CapsuleErase(const GrassRect& bounds, const std::vector<game::EraseData>& list);
    EGrass TypeAt(glm::vec2 p) const;
    void AddErased(int count);
    void CollectRestorePoint(bool standing, EGrass type, glm::ivec2 t);
    void Announce(int x, int y, glm::vec2 p) { _erasedOne.Execute(ErasedTexel{p, TypeAt(p), {x, y}}); }
    void Restore();
    float Share(int erased) const;

    GrassMaskTexture _texture;
    Collaborators _d;
    int _density = 0;
    int _totalGrassCount = 0;
    RectInt _grassArea;
    glm::ivec2 _size{0};
    std::map<EGrass, std::vector<glm::ivec2>> _restoreTexels;  // cut texels per type with hay to restore
    std::vector<EGrass> _missingRestoreTypes;                  // logged once each
    struct PendingRestore {
        EGrass type;
        int left;
    };
    std::vector<PendingRestore> _pendingRestore;  // saved hay still to put back
    std::vector<Group> _erasers;
    std::vector<game::EraseData> _eraseList;  // reused every frame
    engine::rx::ReactiveCommand<ErasedTexel> _erasedOne;
    engine::rx::ReactiveCommand<int> _erased;
    engine::rx::ReactiveProperty<int> _erasedTotal{0};
    engine::rx::ReactiveCommand<ErasedTexel> _onRestoreBlock;
    bool _initialized = false;
};

}  // namespace game
