/*
 * Start gathers both kinds of handler into one list, and every world number received then runs
 * through it. The base class does the material swapping, while the subclasses only fill in what
 * differs in the copy.
 */
#include "world/hub/PlatformWorldUpdater.h"

#include "core/profile/GameProfile.h"
#include "engine/di/Resolver.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"

namespace game {

void BaseMeshHandler::SetUpdatedState() {
    engine::MeshRenderer* renderer = _meshRenderer.Get();
    if (!renderer) return;
    // The copy is taken from whatever material the renderer has at the first even world. If it has
    // none, both pointers stay null and the next even world tries again.
    if (!_materialPropertyBlock) {
        _own = renderer->GetMaterial();
        if (!_own) return;
        _materialPropertyBlock = std::make_shared<engine::Material>(*_own);
        Fill(*_materialPropertyBlock);
    }
    renderer->SetMaterial(_materialPropertyBlock);
}

void BaseMeshHandler::Reset() {
    engine::MeshRenderer* renderer = _meshRenderer.Get();
    // A material that other code has put on the renderer since is left alone. Before the first
    // even world _own is null and nothing happens.
    if (renderer && _own && renderer->GetMaterial() == _materialPropertyBlock) renderer->SetMaterial(_own);
}

void MeshRecolorHandler::Fill(engine::Material& alternative) const {
    alternative.SetColor("_Color1", _shaderColorOneOverride);
    alternative.SetColor("_Color2", _shaderColorTwoOverride);
    alternative.SetColor(_shaderColorOneOverride);
}

void MeshRetextureHandler::Fill(engine::Material& alternative) const {
    alternative.SetTexture("_MainTex", _newTexture);
    alternative.SetTexture("uMainTex", _newTexture);
}

void PlatformWorldUpdater::Inject(engine::di::Resolver& resolver) {
    Construct(resolver.Resolve<GameProfile>());
}

void PlatformWorldUpdater::Start() {
    // The list is complete before the subscription below, so a value delivered on subscribing
    // already reaches every handler. Handlers added to the public lists later are not picked up.
    _allMeshes.clear();
    for (auto& h : meshesToRecolor) _allMeshes.push_back(h);
    for (auto& h : meshesToRetexture) _allMeshes.push_back(h);
    if (!_gameProfile) return;
    _disposables.Add(_gameProfile->WorldNumber.Subscribe([this](int world) { WorldChanged(world); }));
}

void PlatformWorldUpdater::WorldChanged(int world) {
    const bool even = world % 2 == 0;
    for (auto& handler : _allMeshes) {
        if (even)
            handler->SetUpdatedState();
        else
            handler->Reset();
    }
}

}  // namespace game
