#pragma once
// The island's cut mask: builds it from the saved bits at start, clears the standing texels
// inside every eraser group's swept capsules each frame, announces each cleared texel with its
// world position and grass type, and reports the mowed share to the level flow. Also restores
// the saved hay pieces lying on cut ground. Island scene component, bound by its interfaces.

#include "world/grass/EraseData.h"
#include "world/grass/GrassMaskTexture.h"
#include "world/grass/IGrassMap.h"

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
class IGrassMapSaver;
class IHaveLevelGenConfig;
struct GrassConfig;

class GrassMap final : public engine::Component,
                       public IGrassMap,
                       public engine::di::IInjectable,
                       public engine::di::IInitializable {
public:
    using Interfaces = engine::di::Interfaces<IGrassMap, engine::di::IInitializable>;

    struct Collaborators {
        std::shared_ptr<Features> features;  // optional: without it every feature is on
        std::shared_ptr<IGrassManager> grassManager;
        std::shared_ptr<const GrassConfig> grassConfig;
        std::shared_ptr<IGcLevel> gcLevel;
        std::shared_ptr<IGrassMapSaver> grassMapSaver;
        std::shared_ptr<IHaveLevelGenConfig> haveLevelGenConfig;
        std::shared_ptr<GameProfile> gameProfile;
    };

    // --- Wiring: Inject resolves the dependencies; tests call Construct.
    void Inject(engine::di::Resolver& resolver) override;
    void Construct(Collaborators deps);

    // Restore lists, counts and progress, transforms, the mask from the saved bits, hay restore.
    void Initialize() override;

    // --- IGrassMap
    engine::rx::Observable<ErasedTexel> ErasedOne() const override { return _erasedOne; }
    engine::rx::Observable<int> Erased() const override { return _erased; }
    const engine::rx::ReadOnlyReactiveProperty<int>& ErasedTotal() const override { return _erasedTotal; }
    const GrassMaskTexture& Texture() const override { return _texture; }
    engine::rx::Observable<ErasedTexel> OnRestoreBlock() const override { return _onRestoreBlock; }
    void AddCircleErasers(const std::vector<IGrassCircleEraser*>& erasers) override;
    void AddCircleEraser(IGrassCircleEraser& eraser) override;
    void RemoveCircleEraser(IGrassCircleEraser& eraser) override;
    glm::ivec2 WorldToTexture(glm::vec2 worldXZ) const override;
    glm::vec2 TextureToWorld(int x, int y) const override;
    glm::vec2 TextureToWorld(glm::ivec2 uv) const { return TextureToWorld(uv.x, uv.y); }
    void Erase(const GrassRect& bounds, const std::function<bool(glm::vec2)>& isInside) override;

    // --- The frame's pass (LateUpdate, after every eraser refreshed in Update)
    // Sweeps every group; returns the texels cleared.
    int EraseFrame();

    // Whether p lies strictly inside the capsule; a capsule of zero length holds nothing.
    static bool CapsuleContains(glm::vec2 p, const game::EraseData& e);

    glm::ivec2 Size() const { return _size; }
    int TotalGrassCount() const { return _totalGrassCount; }
    // Number of eraser groups and members (diagnostics and tests).
    size_t GroupCount() const { return _erasers.size(); }
    size_t MemberCount() const;

protected:
    void LateUpdate() override { EraseFrame(); }
    void OnDestroy() override;

private:
    struct Group {
        const engine::Transform* parent;
        std::vector<IGrassCircleEraser*> members;
    };

    // Column and row ranges of the texels under a world rectangle; false when empty.
    bool TexelRange(const GrassRect& bounds, glm::ivec2& lo, glm::ivec2& hi) const;
    int CapsuleErase(const GrassRect& bounds, const std::vector<game::EraseData>& list);
    EGrass TypeAt(glm::vec2 p) const;
    void AddErased(int count);
    void CollectRestorePoint(bool standing, EGrass type, glm::ivec2 t);
    void Restore();
    float Share(int erased) const;

    GrassMaskTexture _texture;
    Collaborators _d;
    int _density = 0;
    int _totalGrassCount = 0;
    RectInt _grassArea;
    glm::ivec2 _size{0};
    std::map<EGrass, std::vector<glm::vec2>> _restorePositions;
    std::vector<EGrass> _missingRestoreTypes;  // logged once each
    std::vector<Group> _erasers;
    std::vector<game::EraseData> _eraseList;  // reused every frame
    engine::rx::ReactiveCommand<ErasedTexel> _erasedOne;
    engine::rx::ReactiveCommand<int> _erased;
    engine::rx::ReactiveProperty<int> _erasedTotal{0};
    engine::rx::ReactiveCommand<ErasedTexel> _onRestoreBlock;
    bool _initialized = false;
};

}  // namespace game
