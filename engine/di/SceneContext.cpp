#include "engine/di/SceneContext.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

#include <exception>

namespace engine::di {

SceneContext::SceneContext(Container* parent, bool buildOnAwake) : _parent(parent), _buildOnAwake(buildOnAwake) {}

SceneContext::~SceneContext() = default;

void SceneContext::SetParent(Container* parent) {
    if (_context) throw DiError("The parent of a built scene context cannot change");
    _parent = parent;
}

void SceneContext::Build() {
    if (_context) throw DiError("Scene context of '" + GetScene().Name() + "' is already built");
    _context = std::make_unique<Context>(GetScene().Name(), _parent);
    _context->SetApplication(&GetApplication());
    _context->SetHierarchy(&GetScene(), nullptr);
    for (auto& installer : _installers) _context->AddInstaller(installer);
    _context->Build();
}

Container& SceneContext::GetContainer() const {
    if (!_context) throw DiError("Scene context of '" + GetScene().Name() + "' is not built");
    return _context->GetContainer();
}

void SceneContext::Awake() {
    if (!_buildOnAwake || _context) return;
    // Scene data that does not wire up is logged (by the context) and the frame goes on; the
    // context stays disposed, so later look-ups in it fail with a clear error.
    try {
        Build();
    } catch (const std::exception& e) {
        if (_onBuildFailed) _onBuildFailed(e.what());
    }
}

void SceneContext::OnDestroy() {
    if (_context) _context->Dispose();
}

}  // namespace engine::di
