#pragma once
// The platform's look by world: odd world numbers show the meshes' own materials, even ones the
// alternative colours and textures of the chosen meshes. Each handler makes its alternative once,
// on first use, and reuses it for every later even world.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/di/IInjectable.h"
#include "engine/rx/CompositeDisposable.h"

#include <glm/vec4.hpp>

#include <memory>
#include <vector>

namespace engine {
class Material;
class MeshRenderer;
class Texture2D;
}  // namespace engine

namespace game {

class GameProfile;

class BaseMeshHandler {
public:
    explicit BaseMeshHandler(engine::MeshRenderer* renderer) : _meshRenderer(renderer) {}
    virtual ~BaseMeshHandler() = default;

    // The alternative look.
    virtual void SetUpdatedState();
    // The material's own look again.
    void Reset();

protected:
    // The alternative made from the renderer's own material.
    virtual void Fill(engine::Material& alternative) const = 0;

private:
    engine::Ref<engine::MeshRenderer> _meshRenderer;
    std::shared_ptr<engine::Material> _own;
    std::shared_ptr<engine::Material> _materialPropertyBlock;  // the alternative, made on first use
};

class MeshRecolorHandler final : public BaseMeshHandler {
public:
    MeshRecolorHandler(engine::MeshRenderer* renderer, glm::vec4 colorOne, glm::vec4 colorTwo = glm::vec4(1.0f))
        : BaseMeshHandler(renderer), _shaderColorOneOverride(colorOne), _shaderColorTwoOverride(colorTwo) {}

protected:
    // "_Color1" and "_Color2"; our lit shader draws "_Color1" as its colour.
    void Fill(engine::Material& alternative) const override;

private:
    glm::vec4 _shaderColorOneOverride;
    glm::vec4 _shaderColorTwoOverride;
};

class MeshRetextureHandler final : public BaseMeshHandler {
public:
    MeshRetextureHandler(engine::MeshRenderer* renderer, std::shared_ptr<engine::Texture2D> texture)
        : BaseMeshHandler(renderer), _newTexture(std::move(texture)) {}

protected:
    void Fill(engine::Material& alternative) const override;

private:
    std::shared_ptr<engine::Texture2D> _newTexture;
};

class PlatformWorldUpdater final : public engine::Component, public engine::di::IInjectable {
public:
    std::vector<std::shared_ptr<MeshRecolorHandler>> meshesToRecolor;
    std::vector<std::shared_ptr<MeshRetextureHandler>> meshesToRetexture;

    void Inject(engine::di::Resolver& resolver) override;
    void Construct(std::shared_ptr<GameProfile> profile) { _gameProfile = std::move(profile); }

protected:
    void Start() override;
    void OnDestroy() override { _disposables.Dispose(); }

private:
    void WorldChanged(int world);

    std::shared_ptr<GameProfile> _gameProfile;
    std::vector<std::shared_ptr<BaseMeshHandler>> _allMeshes;
    engine::rx::CompositeDisposable _disposables;
};

}  // namespace game
