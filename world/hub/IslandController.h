#pragma once
// Sets an island's water up when the island loads: the platform's own light and water plane go
// off (the island brings its own), the water colours follow the world's parity (odd worlds show
// the water's own colours, even worlds the alternative ones), and the island's water plane
// follows the developer switch WaterPlane. Then, for the island's first two frames, the main
// camera culls nothing and no level of detail is chosen, so every mesh and texture of the new
// island reaches the graphics driver at once instead of during play.

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/di/IInjectable.h"
#include "engine/rx/CompositeDisposable.h"

#include <glm/mat4x4.hpp>
#include <glm/vec4.hpp>

#include <memory>

namespace game {

class Environment;
class Features;
class GameProfile;

struct WaterColours {
    glm::vec4 water{1.0f};
    glm::vec4 border{1.0f};
};

class IslandController final : public engine::Component, public engine::di::IInjectable {
public:
    // `own`: the water's colours; `alternative`: those of even worlds.
    IslandController(WaterColours own, WaterColours alternative) : _own(own), _alternative(alternative) {}

    void Inject(engine::di::Resolver& resolver) override;
    void Construct(std::shared_ptr<Features> features, std::shared_ptr<GameProfile> profile,
                   std::shared_ptr<Environment> platform, std::shared_ptr<Environment> island);
    void Start() override;
    void OnDestroy() override;

    // The colours the water shows in world `worldNumber`.
    static const WaterColours& ColoursFor(int worldNumber, const WaterColours& own, const WaterColours& alternative) {
        return worldNumber % 2 == 0 ? alternative : own;
    }
    // What Start chose.
    const WaterColours& Applied() const { return _applied; }
    // Between the upload's start and its end (two frames from Start).
    bool Uploading() const { return _uploading; }
    // The culling matrix of the upload: an orthographic box 99999 m wide on every side, centred
    // about 50 km ahead of the camera, taken through the camera's view.
    static glm::mat4 UploadCullingMatrix(const glm::mat4& view);

private:
    engine::Routine Upload();
    void BeginUpload();
    void EndUpload();

    WaterColours _own;
    WaterColours _alternative;
    WaterColours _applied;
    std::shared_ptr<Features> _features;
    std::shared_ptr<GameProfile> _gameProfile;
    std::shared_ptr<Environment> _platformEnvironment;
    std::shared_ptr<Environment> _islandEnvironment;
    engine::rx::CompositeDisposable _subscriptions;
    bool _uploading = false;
    bool _savedOcclusionCulling = true;
};

}  // namespace game
