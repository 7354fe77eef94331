#pragma once
// Builds every skin of the skin list under its own object (hidden), shows the used or previewed
// one, and moves the driver figure to that skin's seat.

#include "hero/avatars/IHeroSkin.h"

#include "engine/core/Component.h"
#include "engine/di/Interfaces.h"
#include "engine/rx/CompositeDisposable.h"

#include <functional>
#include <map>
#include <memory>

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace game {

class GameProfile;
struct SkinsConfig;

class HeroSkin final : public engine::Component, public IHeroSkin {
public:
    using Interfaces = engine::di::Interfaces<IHeroSkin>;
    // Makes a skin's template under the given parent (the prefab registry in the game).
    using SkinBuilder = std::function<engine::GameObject*(const TemplateName&, engine::Transform&)>;

    HeroSkin(engine::Transform* driver, engine::MeshRenderer* mower) : _driver(driver), _mower(mower) {}
    void Construct(std::shared_ptr<const SkinsConfig> skinsConfig, std::shared_ptr<GameProfile> gameProfile,
                   SkinBuilder builder);

    void SetActive(ESkin type) override;
    void SetUsed() override;
    void SetMainColor(const Color& color) override;
    engine::MeshRenderer* ActiveMeshRenderer() const override;

    engine::GameObject* SkinObject(ESkin type) const;

private:
    engine::Transform* _driver;
    engine::MeshRenderer* _mower;
    std::shared_ptr<const SkinsConfig> _skinsConfig;
    std::shared_ptr<GameProfile> _gameProfile;
    std::map<ESkin, engine::GameObject*> _skins;
    engine::rx::CompositeDisposable _disposables;
};

}  // namespace game
