/*
 * Refresh chooses between two kinds of work and Fill does it: a whole fill rebuilds the instance
 * list and records where each chunk's run of instances starts, while a partial one overwrites just
 * the runs of changed chunks in place. The partial kind relies on the query visiting entities in
 * the same order as at the last whole fill, so a change in layout, drawer matrix or instance count
 * forces a rebuild. Nothing is drawn until Construct has supplied a world.
 */
#include "world/hay/HayEntitiesRenderer.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/di/Resolver.h"
#include "engine/ecs/EntityQuery.h"
#include "engine/ecs/TransformComponents.h"
#include "engine/ecs/World.h"
#include "engine/render/InstancedMeshRenderer.h"
#include "world/hay/HayComponent.h"
#include "world/hay/HayRendererAssets.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

namespace game {

HayEntitiesRenderer::HayEntitiesRenderer() = default;
HayEntitiesRenderer::~HayEntitiesRenderer() = default;

void HayEntitiesRenderer::Awake() {
    auto& drawer = GetGameObject().AddComponent<engine::InstancedMeshRenderer>(HayRendererAssets::HayMesh(),
                                                                               HayRendererAssets::HayMaterial());
    _drawer = engine::Ref<engine::InstancedMeshRenderer>(&drawer);
}

void HayEntitiesRenderer::Inject(engine::di::Resolver& resolver) {
    Construct(resolver.TryResolve<engine::ecs::World>(), resolver.TryResolve<GrassTypesConfig>());
}

// May be called again with another world: the query and colours are built anew, and clearing
// _filled makes the next fill a whole one.
void HayEntitiesRenderer::Construct(std::shared_ptr<engine::ecs::World> world,
                                    std::shared_ptr<const GrassTypesConfig> grassTypes) {
    _world = std::move(world);
    _grassTypes = std::move(grassTypes);
    _query.reset();
    if (_world) {
        _query = std::make_unique<engine::ecs::EntityQuery>(*_world);
        _query->WithAll<engine::ecs::Translation, engine::ecs::Rotation, ecs::HayComponent>()
            .WithChangeFilter<engine::ecs::Translation, engine::ecs::Rotation, ecs::HayComponent>();
    }
    _filled = false;
    _colors.clear();
    if (_grassTypes)
        for (const auto& [type, data] : _grassTypes->Types) {
            // Type value 200 lands in slot 2. Unused slots between used ones stay white, and the
            // limit of 1000 keeps a stray value from growing the table without bound.
            const int slot = static_cast<int>(type) / 100;
            if (slot < 0 || slot > 1000) continue;
            if (static_cast<int>(_colors.size()) <= slot) _colors.resize(slot + 1, glm::vec4(1.0f));
            _colors[slot] = data.HayColor;
        }
}

glm::vec4 HayEntitiesRenderer::ColorOf(int type) const {
    const int slot = type / 100;
    return slot >= 0 && slot < static_cast<int>(_colors.size()) ? _colors[slot] : glm::vec4(1.0f);
}

void HayEntitiesRenderer::Refresh() {
    auto* drawer = _drawer.Get();
    if (!drawer) return;
    if (!_world || !_query) {
        // An emptied list no longer matches the recorded chunk starts, so the next fill must be
        // whole.
        drawer->Instances().clear();
        _filled = false;
        return;
    }
    // Fill reads the component storages directly on this thread, so jobs that may still be writing
    // them have to finish first.
    _world->CompleteAllJobs();
    const glm::mat4 toDrawer = GetTransform().WorldToLocalMatrix();
    // The same entities as last time (none gained or lost a drawn type) in the same place: only
    // the chunks written since need their instances again.
    const bool whole = !_filled || _query->LayoutVersion() != _structure || toDrawer != _toDrawer ||
                       drawer->Instances().size() != _filledCount;
    _toDrawer = toDrawer;
    Fill(whole);
}

void HayEntitiesRenderer::Fill(bool whole) {
    auto& instances = _drawer.Get()->Instances();
    auto& translations = _world->Storage<engine::ecs::Translation>();
    auto& rotations = _world->Storage<engine::ecs::Rotation>();
    auto& hays = _world->Storage<ecs::HayComponent>();
    const bool drawerAtOrigin = _toDrawer == glm::mat4(1.0f);
    // Writes made at the version of the last refresh (after it, before the next frame) count.
    const std::uint32_t since = _refreshedAt;
    // After a refresh at version 40 the filter gets 39, so a chunk written at 40 still passes; 0
    // lets the whole crowd through.
    _query->SetChangedSince(whole ? 0 : since - 1);
    _refreshedAt = _world->GlobalSystemVersion();
    _structure = _query->LayoutVersion();
    if (whole) {
        instances.clear();
        // One allocation for a crowd that came at once (every hay has a type).
        instances.reserve(hays.Count());
        // Rounded up, so a last chunk that is only partly used has an entry too: one slot past a
        // full chunk makes two.
        _chunkStart.assign((_world->SlotCount() + engine::ecs::ChunkSize - 1) / engine::ecs::ChunkSize, 0);
    }
    std::uint32_t chunk = ~0u;
    std::size_t next = 0;
    bool onlyMoved = false;  // the chunk's rotations and types are as last drawn
    _query->ForEach([&](engine::ecs::Entity e) {
        if (e.Index / engine::ecs::ChunkSize != chunk) {
            chunk = e.Index / engine::ecs::ChunkSize;
            if (whole)
                _chunkStart[chunk] = static_cast<std::uint32_t>(instances.size());
            else
                next = _chunkStart[chunk];
            // The position alone can be patched only while the drawer's matrix is the identity;
            // otherwise the last column would need that matrix as well. A chunk version equal to
            // since counts as written, as with the filter above.
            onlyMoved =
                !whole && drawerAtOrigin && rotations.ChunkVersion(chunk) < since && hays.ChunkVersion(chunk) < since;
        }
        if (onlyMoved) {
            // Keeps the rotation columns and the colour of the earlier fill. The index still
            // advances by one per entity, so the rest of the run stays aligned.
            instances[next++].model[3] = glm::vec4(translations[e.Index].Value, 1.0f);
            return;
        }
        // The rotation with the position as its last column: translate(1, p) * rotation, exactly,
        // without the matrix products (tens of thousands of hay every frame).
        glm::mat4 model = glm::mat4_cast(rotations[e.Index].Value);
        model[3] = glm::vec4(translations[e.Index].Value, 1.0f);
        const engine::MeshInstance instance{drawerAtOrigin ? model : _toDrawer * model,
                                            ColorOf(static_cast<int>(hays[e.Index].Type))};
        if (whole)
            instances.push_back(instance);
        else
            instances[next++] = instance;
    });
    _filled = true;
    _filledCount = instances.size();
}

}  // namespace game
