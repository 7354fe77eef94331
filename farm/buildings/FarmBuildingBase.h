#pragma once
// The animal building on the platform: once its level unlocks it, it shows its bought objects,
// lets production run and activates as many of its animals as the animal upgrade allows, sends
// them to their feed points while it produces, and stretches its trough, feed points and crude
// pile with the capacity upgrade. Each frame the farmer in the load zone hands over crude and the
// farmer in the unload zone takes products, one every GoodsUnloadDelay seconds.

#include "core/config/FarmBuildingConfig.h"
#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/di/IInjectable.h"
#include "engine/rx/CompositeDisposable.h"
#include "farm/animals/EAnimalState.h"

#include <glm/vec2.hpp>

#include <functional>
#include <memory>
#include <vector>

namespace engine {
class GameObject;
class MeshRenderer;
class Transform;
}  // namespace engine

namespace game {

class AnimalFacade;
class GameEvents;
class IBuildingBase;
class IFarmProduceController;
class IGcUpgrade;
class IHeroFarmer;
class Zone;
struct FarmConfig;

struct FarmAnimal {
    engine::Ref<AnimalFacade> Animal;
    engine::Ref<engine::Transform> FeedPoint;
};

class FarmBuildingBase : public engine::Component, public engine::di::IInjectable {
public:
    struct Setup {
        engine::Ref<Zone> unloadZone;
        engine::Ref<Zone> loadZone;
        engine::Ref<engine::GameObject> lockedTitle;
        engine::Ref<engine::GameObject> boughtBuildingObjects;
        std::vector<FarmAnimal> animals;
        engine::Ref<engine::MeshRenderer> animalWalkBounds;
        engine::Ref<engine::Transform> feedPointsContainer;
        glm::vec2 feedPointsContainerScale{1.0f, 1.0f};
        // Blend shape 0 of the trough, 0..100; the scene shows it.
        std::function<void(const engine::MorphWeights&)> crudeTrough;
        engine::Ref<engine::Transform> crudeStack;
        engine::Ref<engine::Transform> crudeStackMinContainerPoint;
        engine::Ref<engine::Transform> crudeStackMaxContainerPoint;
    };
    void Configure(Setup setup) { _setup = std::move(setup); }

    struct Collaborators {
        std::shared_ptr<IHeroFarmer> hero;
        std::shared_ptr<const FarmConfig> farmConfig;
        std::shared_ptr<IBuildingBase> buildingBase;
        std::shared_ptr<IGcUpgrade> gcUpgrade;
        std::shared_ptr<IFarmProduceController> farmProduceController;
        std::shared_ptr<GameEvents> gameEvents;
        std::function<float()> deltaTime;
    };
    void Inject(engine::di::Resolver& resolver) override;
    void Construct(Collaborators services);

    const AnimalWalkArea& WalkBounds() const { return _walkBounds; }
    const engine::MorphWeights& TroughWeights() const { return _troughWeights; }
    int ActiveAnimals() const;
    bool HasAnimals() const { return !_setup.animals.empty(); }

protected:
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    AnimalFacade* Animal(std::size_t i) const;
    void Unlock();
    void UpdateAnimals();
    void UpdateCapacityViews();
    void SetFeedTime(bool producing);
    bool IsUnlocked() const;

    Setup _setup;
    Collaborators _s;
    FarmBuildingConfig _config;
    AnimalWalkArea _walkBounds;
    engine::MorphWeights _troughWeights;
    float _unloadTimer = 0.0f;
    float _loadTimer = 0.0f;
    bool _started = false;
    engine::rx::CompositeDisposable _disposables;
};

}  // namespace game
