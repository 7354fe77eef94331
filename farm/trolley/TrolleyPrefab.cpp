/*
 * Assembles a trolley station in code as three root objects: the tracks, the trolley and the
 * station, which is returned. The order matters because later parts take references to earlier
 * ones: the follower needs the island spline, the view needs the follower and the platform spline,
 * and the building needs the zone, box, eraser and tracks.
 */
#include "farm/trolley/TrolleyPrefab.h"

#include "farm/buildings/Zone.h"
#include "farm/layout/FarmMeshes.h"
#include "farm/trolley/TrolleyEraser.h"
#include "farm/trolley/TrolleyFacade.h"
#include "farm/trolley/TrolleyHayStack.h"
#include "farm/trolley/TrolleyTrack.h"
#include "farm/trolley/TrolleyView.h"
#include "world/grass/GrassCircleEraser.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/spline/SplineFollower.h"

namespace game {

namespace {

// Used for both the working and the locked look, so the two share one shape and differ in the bed
// and side colour; the wheels keep their own. The sides sit 0.55 from the middle, half the 1.1 bed
// width.
void TrolleyModel(engine::GameObject& model, const glm::vec4& colour) {
    FarmMeshes::Box(model, "Bed", {0, 0.45f, 0}, {1.1f, 0.25f, 1.5f}, colour);
    FarmMeshes::Box(model, "SideL", {-0.55f, 0.65f, 0}, {0.06f, 0.35f, 1.5f}, colour);
    FarmMeshes::Box(model, "SideR", {0.55f, 0.65f, 0}, {0.06f, 0.35f, 1.5f}, colour);
    const glm::vec4 wheel{0.2f, 0.2f, 0.22f, 1};
    for (float x : {-0.5f, 0.5f})
        for (float z : {-0.5f, 0.5f}) FarmMeshes::Box(model, "Wheel", {x, 0.18f, z}, {0.12f, 0.36f, 0.36f}, wheel);
}

}  // namespace

engine::GameObject& TrolleyPrefab::Build(engine::Scene& scene, const TrolleyLayout::Station& layout,
                                         const TrolleyStationValues& values) {
    // The tracks, shown once the trolley is taken.
    engine::GameObject& tracks = scene.CreateGameObject("TrolleyTracks");
    auto& islandTrack = tracks.CreateChild("IslandTrack").AddComponent<TrolleyTrack>(layout.IslandTrack);
    auto& platformTrack = tracks.CreateChild("PlatformTrack").AddComponent<TrolleyTrack>(layout.PlatformTrack);
    // Joins the chosen island point to point 0, the first of the platform track.
    tracks.AddComponent<TrolleyJunction>(islandTrack, layout.JunctionPoint, platformTrack, 0);

    // The trolley on its follower.
    engine::GameObject& trolley = scene.CreateGameObject(TrolleyName);
    auto& follower = trolley.AddComponent<engine::spline::SplineFollower>();
    // The follower starts on the island track; the platform spline goes to the view, from which
    // the facade takes it for the controller.
    follower.SetTrack(&islandTrack.Spline(), layout.StartProgress);
    engine::GameObject& model = trolley.CreateChild("Model");
    TrolleyModel(model, {0.72f, 0.5f, 0.28f, 1});
    model.SetActive(false);
    engine::GameObject& idle = trolley.CreateChild("InactiveModel");
    TrolleyModel(idle, FarmMeshes::LockedColour());
    // Hangs under the working model, so the stacked pieces move, show and hide with it.
    engine::GameObject& bed = model.CreateChild("HayBed");
    bed.GetTransform().SetLocalPosition({0, 0.5f, 0});
    auto& stack = bed.AddComponent<TrolleyHayStack>();
    engine::GameObject& eraserObject = trolley.CreateChild("Eraser");
    eraserObject.GetTransform().SetLocalScale(glm::vec3(1.6f));
    auto& eraser = eraserObject.AddComponent<GrassCircleEraser>();
    eraser.SetParent(&trolley.GetTransform());
    // Starts off so that a waiting trolley cuts no grass; the facade switches it through the view.
    eraser.SetEnabled(false);
    auto& view = trolley.AddComponent<TrolleyView>(
        TrolleyView::Parts{&follower, &platformTrack.Spline(), &model.GetTransform(), &idle, &eraser});
    trolley.AddComponent<TrolleyFacade>(view, stack);

    // The station: a pad beside the track, its zone and box.
    engine::GameObject& station = scene.CreateGameObject(StationName);
    // The station stands at y = 0 and Center.y goes into the box centre instead, so the pad keeps
    // its level whatever the height of the box.
    station.GetTransform().SetPosition({layout.Center.x, 0, layout.Center.z});
    FarmMeshes::Box(station, "Pad", {0, 0.02f, 0}, {layout.Size.x, 0.04f, layout.Size.z}, {0.78f, 0.7f, 0.5f, 1});
    // A size of 4 by 3 puts the post at x = 2, z = -1.5, a corner of the pad.
    FarmMeshes::Box(station, "Post", {layout.Size.x * 0.5f, 0.8f, -layout.Size.z * 0.5f}, {0.15f, 1.6f, 0.15f},
                    {0.45f, 0.32f, 0.2f, 1});
    engine::GameObject& zoneObject = station.CreateChild("Zone");
    // The building and the grass eraser share this box, so resizing it changes both.
    auto& box = zoneObject.AddComponent<engine::BoxCollider>();
    box.SetIsTrigger(true);
    box.SetCenter({0, layout.Center.y, 0});
    box.SetSize(layout.Size);
    auto& zone = zoneObject.AddComponent<Zone>();
    auto& trolleyEraser = station.AddComponent<TrolleyEraser>(&box);
    station.AddComponent<TrolleyBuilding>(TrolleyBuilding::Parts{&zone, &box, &trolleyEraser, &tracks}, values);
    // The idle trolley waits at the station; the track appears once it is taken.
    tracks.SetActive(false);
    return station;
}

}  // namespace game
