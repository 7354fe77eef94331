/*
 * Exercises the object tree: poses composed through parents, subtrees moved between parents and
 * scenes, and look-ups by name, path and component type. Two ways of passing on a change are
 * checked as well. A mark travels up to every ancestor and stays until someone clears it, while a
 * watcher on a transform is told once of changes at or above it and must then be armed again. The
 * fixture supplies a scene through a FramePump; a frame needs pumping where work is deferred, as
 * when a component is destroyed.
 */
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "tests/support/FramePump.h"

#include <gtest/gtest.h>
#include <glm/gtc/quaternion.hpp>

#include <functional>
#include <vector>

namespace engine::testing {
namespace {

// The tolerance is absolute and applies to each axis, which suits the small coordinates used here.
void ExpectNear(const glm::vec3& a, const glm::vec3& b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

class HierarchyTest : public ::testing::Test {
protected:
    FramePump pump;
    // Must stay below the pump, since members are initialised in order of declaration and this one
    // is taken from it.
    Scene& scene = pump.TestScene();
};

struct Marker : Component {};
struct OtherMarker : Component {};

TEST_F(HierarchyTest, WorldPoseComposesParentChain) {
    GameObject& parent = scene.CreateGameObject("P");
    Transform& p = parent.GetTransform();
    p.SetPosition({10, 0, 0});
    p.SetRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0)));
    p.SetLocalScale({2, 2, 2});
    Transform& c = parent.CreateChild("C").GetTransform();
    c.SetLocalPosition({0, 0, 1});

    // +Z turned 90 degrees about Y is +X; scaled by 2.
    ExpectNear(c.Position(), {12, 0, 0});
    ExpectNear(c.Forward(), {1, 0, 0});
    ExpectNear(c.LossyScale(), {2, 2, 2});
    ExpectNear(p.InverseTransformPoint(c.Position()), {0, 0, 1});

    // The world offset from the parent is (0, 4, 0). A turn about Y leaves it alone and the
    // parent's scale of 2 halves it, giving a local position of (0, 2, 0).
    c.SetPosition({10, 4, 0});
    ExpectNear(c.LocalPosition(), {0, 2, 0});
    glm::vec3 viaMatrix = glm::vec3(c.LocalToWorldMatrix() * glm::vec4(0, 0, 0, 1));
    ExpectNear(viaMatrix, c.Position());
}

TEST_F(HierarchyTest, SetParentKeepsOrResetsTheWorldPose) {
    Transform& p = scene.CreateGameObject("P").GetTransform();
    p.SetPosition({5, 0, 0});
    p.SetLocalScale({2, 1, 1});
    Transform& a = scene.CreateGameObject("A").GetTransform();
    a.SetPosition({1, 1, 1});
    Transform& b = scene.CreateGameObject("B").GetTransform();
    b.SetPosition({1, 1, 1});

    ASSERT_TRUE(a.SetParent(&p, true));
    ExpectNear(a.Position(), {1, 1, 1});
    // Undoing the parent's pose on X gives (1 - 5) / 2 = -2; Y and Z have neither offset nor
    // scale.
    ExpectNear(a.LocalPosition(), {-2, 1, 1});

    ASSERT_TRUE(b.SetParent(&p, false));
    ExpectNear(b.LocalPosition(), {1, 1, 1});
    // Here the local position is kept and the world position follows from it: 5 + 2 * 1 = 7 on X.
    ExpectNear(b.Position(), {7, 1, 1});

    // Without a second argument the world pose is kept: the local X was -2 and the world X is
    // still 1 afterwards. The object joins the end of the list of roots.
    ASSERT_TRUE(a.SetParent(nullptr));
    ExpectNear(a.Position(), {1, 1, 1});
    EXPECT_EQ(scene.RootGameObjects().back(), &a.GetGameObject());
    EXPECT_EQ(p.ChildCount(), 1u);
}

TEST_F(HierarchyTest, ParentingUnderOwnDescendantIsRefused) {
    LogCapture capture;
    Log::SetConsole(false);
    GameObject& a = scene.CreateGameObject("A");
    GameObject& b = a.CreateChild("B");
    EXPECT_FALSE(a.GetTransform().SetParent(&b.GetTransform()));
    // An object counts as its own descendant here. Both refusals return false and leave the
    // existing links as they were, since a loop would make any walk up the parents endless.
    EXPECT_FALSE(a.GetTransform().SetParent(&a.GetTransform()));
    Log::SetConsole(true);
    EXPECT_EQ(b.GetTransform().Parent(), &a.GetTransform());
    EXPECT_EQ(a.GetTransform().Parent(), nullptr);
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "Cannot parent"));
}

TEST_F(HierarchyTest, ParentingIntoAnotherSceneMovesTheSubtree) {
    Scene& other = pump.App().Scenes().CreateScene("Other");
    GameObject& a = scene.CreateGameObject("A");
    a.CreateChild("A1");
    GameObject& target = other.CreateGameObject("T");
    a.GetTransform().SetParent(&target.GetTransform());
    EXPECT_EQ(&a.GetScene(), &other);
    EXPECT_EQ(&a.GetTransform().Find("A1")->GetGameObject().GetScene(), &other);
    EXPECT_EQ(scene.ObjectCount(), 0u);
    // The target, the moved object and its child: the child changes scene together with its
    // parent, and no root stays behind in the old one.
    EXPECT_EQ(other.ObjectCount(), 3u);
    EXPECT_TRUE(scene.RootGameObjects().empty());
}

TEST_F(HierarchyTest, FindByNameAndPathIncludingInactive) {
    GameObject& root = scene.CreateGameObject("Root");
    GameObject& hidden = root.CreateChild("Hidden");
    hidden.SetActive(false);
    GameObject& deep = hidden.CreateChild("Deep");

    EXPECT_EQ(root.GetTransform().Find("Hidden/Deep"), &deep.GetTransform());  // path find sees inactive
    EXPECT_EQ(root.GetTransform().Find("Hidden/Nope"), nullptr);
    // Deep itself was never switched off, but its parent was. The search goes by whether an object
    // is active in the hierarchy, so everything below an inactive parent is hidden from it too.
    EXPECT_EQ(root.FindInChildren("Deep"), nullptr);
    EXPECT_EQ(root.FindInChildren("Deep", true), &deep);
    EXPECT_EQ(scene.Find("Deep"), nullptr);
    EXPECT_EQ(scene.Find("Deep", true), &deep);
    EXPECT_EQ(pump.App().Scenes().FindGameObject("Root"), &root);
    EXPECT_EQ(pump.App().Scenes().FindGameObject("Deep"), nullptr);
}

TEST_F(HierarchyTest, GetComponentsInChildrenAndParent) {
    GameObject& root = scene.CreateGameObject("Root");
    Marker& m0 = root.AddComponent<Marker>();
    GameObject& a = root.CreateChild("A");
    Marker& m1 = a.AddComponent<Marker>();
    GameObject& off = root.CreateChild("Off");
    Marker& m2 = off.AddComponent<Marker>();
    off.SetActive(false);
    GameObject& deep = off.CreateChild("Deep");
    OtherMarker& o = deep.AddComponent<OtherMarker>();

    // The search starts with the object itself, so the root's own marker comes first.
    EXPECT_EQ(root.GetComponentsInChildren<Marker>(), (std::vector<Marker*>{&m0, &m1}));
    EXPECT_EQ(root.GetComponentsInChildren<Marker>(true), (std::vector<Marker*>{&m0, &m1, &m2}));
    EXPECT_EQ(root.GetComponentInChildren<OtherMarker>(), nullptr);
    EXPECT_EQ(root.GetComponentInChildren<OtherMarker>(true), &o);
    EXPECT_EQ(deep.GetComponentInParent<Marker>(), &m0);  // inactive Off skipped
    EXPECT_EQ(deep.GetComponentInParent<Marker>(true), &m2);
    // Nearest first, in the order of the walk upwards, while the search through the children lists
    // the root first.
    EXPECT_EQ(deep.GetComponentsInParent<Marker>(true), (std::vector<Marker*>{&m2, &m0}));
    EXPECT_EQ(a.GetComponent<OtherMarker>(), nullptr);
    EXPECT_EQ(a.GetComponents<Component>().size(), 2u);  // Transform and Marker
}

// Look-ups through bases and side interfaces, the interface at an offset inside its object.
struct IProbe {
    virtual ~IProbe() = default;
    virtual int Probe() const = 0;
};
// The padding makes this base larger than a plain Component, so IProbe lies at a different offset
// in ProbedLater than in Probed. A look-up that remembered one offset for the interface would
// return a wrong pointer for one of them.
struct BaseMarker : Component {
    int padding[5] = {};
};
struct DerivedMarker : BaseMarker {};
struct Probed : Component, IProbe {
    explicit Probed(int v) : value(v) {}
    int Probe() const override { return value; }
    int value;
};
struct ProbedLater : BaseMarker, IProbe {
    int Probe() const override { return 7; }
};

TEST_F(HierarchyTest, GetComponentFindsBasesAndInterfacesTheSameEveryTime) {
    GameObject& a = scene.CreateGameObject("A");
    DerivedMarker& derived = a.AddComponent<DerivedMarker>();
    Probed& probed = a.AddComponent<Probed>(3);
    GameObject& b = scene.CreateGameObject("B");
    BaseMarker& base = b.AddComponent<BaseMarker>();
    ProbedLater& later = b.AddComponent<ProbedLater>();
    for (int round = 0; round < 3; ++round) {  // the answers are remembered after the first
        SCOPED_TRACE(round);
        EXPECT_EQ(a.GetComponent<BaseMarker>(), &derived);
        EXPECT_EQ(a.GetComponent<DerivedMarker>(), &derived);
        // Converting to IProbe moves the pointer to the interface's place within the object, so
        // the expected value is converted the same way. ASSERT stops the test before the next line
        // would call through a null or wrong pointer.
        ASSERT_EQ(a.GetComponent<IProbe>(), static_cast<IProbe*>(&probed));
        EXPECT_EQ(a.GetComponent<IProbe>()->Probe(), 3);
        EXPECT_EQ(b.GetComponent<DerivedMarker>(), nullptr);
        EXPECT_EQ(b.GetComponent<BaseMarker>(), &base);
        // A look-up by base type also returns derived components, in the order they were added,
        // and the single look-up gives the first of these.
        EXPECT_EQ(b.GetComponents<BaseMarker>(), (std::vector<BaseMarker*>{&base, &later}));
        ASSERT_EQ(b.GetComponent<IProbe>(), static_cast<IProbe*>(&later));
        EXPECT_EQ(b.GetComponent<IProbe>()->Probe(), 7);
        EXPECT_EQ(b.GetComponent<Probed>(), nullptr);
        EXPECT_EQ(ComponentCast<Transform>(&a.GetTransform()), &a.GetTransform());
        EXPECT_EQ(ComponentCast<Transform>(static_cast<Component*>(&probed)), nullptr);
        // A null component casts to null, so a caller can pass on the result of a failed look-up.
        EXPECT_EQ(ComponentCast<IProbe>(static_cast<Component*>(nullptr)), nullptr);
    }
}

// Whoever catches up with a subtree (the UI layout) clears its mark; any change below marks the
// way back up to the root again, also where the changed object's own mark was never cleared.
TEST_F(HierarchyTest, AChangeBelowMarksEveryParentUpToTheRoot) {
    GameObject& root = scene.CreateGameObject("Root");
    GameObject& middle = root.CreateChild("Middle");
    GameObject& leaf = middle.CreateChild("Leaf");
    Transform* chain[] = {&root.GetTransform(), &middle.GetTransform(), &leaf.GetTransform()};
    // Clears the first entries of the chain, counted from the root: 2 leaves the leaf's own mark
    // set, 3 clears every mark. The second loop runs after all the clearing, so it also shows that
    // clearing one mark does not set another.
    auto clearAbove = [&](int below) {
        for (int i = 0; i < below; ++i) chain[i]->ClearChangedBelow();
        for (int i = 0; i < below; ++i) ASSERT_FALSE(chain[i]->ChangedBelow());
    };
    auto expectAllMarked = [&](const char* what) {
        for (Transform* t : chain) EXPECT_TRUE(t->ChangedBelow()) << what << ": " << t->GetGameObject().Name();
    };
    // New objects start out marked, so whoever reads the marks picks them up on its first visit.
    expectAllMarked("created");

    struct Case {
        const char* name;
        std::function<void()> change;
    };
    GameObject& elsewhere = scene.CreateGameObject("Elsewhere");
    // Each change runs twice, so it must be repeatable: the leaf ends up with two Markers and two
    // children named New.
    const Case cases[] = {
        {"local position",
         [&] {
             leaf.GetTransform().SetLocalPosition({1, 2, 3});
         }},
        {"world position",
         [&] {
             leaf.GetTransform().SetPosition({4, 5, 6});
         }},
        {"rotation",
         [&] {
             leaf.GetTransform().SetLocalEulerAngles({0, 30, 0});
         }},
        {"scale",
         [&] {
             leaf.GetTransform().SetLocalScale({2, 2, 2});
         }},
        {"a component added", [&] { leaf.AddComponent<Marker>(); }},
        {"a child created", [&] { leaf.CreateChild("New"); }},
    };
    for (const Case& c : cases) {
        // The leaf's own mark stays set: the walk never cleared it (it is not the walk's kind).
        clearAbove(2);
        c.change();
        expectAllMarked(c.name);
        // Now the leaf's mark is cleared too. The same change is made again with the same values,
        // so a setter that skipped the marking for an equal value would fail here.
        clearAbove(3);
        c.change();
        expectAllMarked(c.name);
    }

    // Reparented under a cleared tree: the new parents are marked, whatever the object's own mark.
    GameObject& moved = elsewhere.CreateChild("Moved");
    clearAbove(3);
    // The subtree arrives with whatever mark it had before. The walk upwards must therefore not
    // stop at the moved object because that one is already marked.
    moved.GetTransform().SetParent(&leaf.GetTransform(), false);
    expectAllMarked("reparented");

    // A component destroyed (gone at the end of the frame).
    Marker& marker = *leaf.GetComponent<Marker>();
    // Lets a frame run before the marks are cleared, so that anything still waiting from the
    // additions above does not set them afterwards.
    pump.Pump(1);
    clearAbove(3);
    marker.Destroy();
    // Destroy only asks for the removal; the mark is expected once this frame has carried it out.
    pump.Pump(1);
    expectAllMarked("a component removed");

    // Clean stays clean: reading poses marks nothing.
    clearAbove(3);
    (void)leaf.GetTransform().Position();
    (void)leaf.GetTransform().WorldChangeStamp();
    // Looking at the root is enough, because a mark set anywhere below would have climbed up to
    // it.
    EXPECT_FALSE(root.GetTransform().ChangedBelow());
}

TEST_F(HierarchyTest, SiblingOrder) {
    GameObject& p = scene.CreateGameObject("P");
    GameObject& a = p.CreateChild("A");
    GameObject& b = p.CreateChild("B");
    GameObject& c = p.CreateChild("C");
    // Moving C to the front shifts A and B up by one and keeps their order.
    c.GetTransform().SetSiblingIndex(0);
    EXPECT_EQ(p.GetTransform().GetChild(0), &c.GetTransform());
    EXPECT_EQ(a.GetTransform().GetSiblingIndex(), 1u);
    EXPECT_EQ(b.GetTransform().GetSiblingIndex(), 2u);
}

TEST_F(HierarchyTest, LookAtPointsForwardAtTheTarget) {
    Transform& t = scene.CreateGameObject("Cam").GetTransform();
    t.SetPosition({0, 0, 0});
    t.LookAt({3, 0, 0});
    ExpectNear(t.Forward(), {1, 0, 0});
    ExpectNear(t.Up(), {0, 1, 0});
    // The view direction is now parallel to the usual up axis. Their cross product has zero length
    // and cannot be normalised, so this case needs another axis to build the rotation from.
    t.LookAt({0, 5, 0});  // straight up must not produce NaNs
    ExpectNear(t.Forward(), {0, 1, 0});
}

TEST_F(HierarchyTest, GameObjectCreateUsesTheActiveScene) {
    Scene& other = pump.App().Scenes().CreateScene("Other");
    // Create takes no scene, so the active one decides. It is switched away from the fixture's
    // scene to tell the two apart.
    pump.App().Scenes().SetActiveScene(other);
    GameObject& go = GameObject::Create("New");
    EXPECT_EQ(&go.GetScene(), &other);
    EXPECT_TRUE(go.ActiveInHierarchy());
}

}  // namespace
// A watcher hears once of every change that may move a watched transform in the world (its own,
// a parent's, a reparenting) until it watches again; changes elsewhere, and under a parent the
// transform has left, say nothing.
TEST_F(HierarchyTest, AWatcherHearsEveryChangeThatMayMoveTheWatchedTransformAndNoOther) {
    struct Heard : TransformWatcher {
        std::vector<Transform*> moved;
        void Moved(Transform& t) override { moved.push_back(&t); }
    } heard;
    GameObject& root = scene.CreateGameObject("Root");
    GameObject& middle = root.CreateChild("Middle");
    GameObject& leaf = middle.CreateChild("Leaf");
    GameObject& sibling = root.CreateChild("Sibling");
    GameObject& elsewhere = scene.CreateGameObject("Elsewhere");
    Transform& watched = leaf.GetTransform();
    ASSERT_TRUE(watched.Watch(heard));
    struct Other : TransformWatcher {
        void Moved(Transform&) override {}
    } other;
    // The refused watcher must not push out the first one, which the checks below still expect to
    // be told.
    EXPECT_FALSE(watched.Watch(other)) << "one watcher per transform";

    // Compares what was heard since the last call, then arms the watcher again. Without WatchAgain
    // the next change would pass in silence, and each later check that expects news would fail.
    auto expectTold = [&](const char* what, bool told) {
        EXPECT_EQ(heard.moved.size(), told ? 1u : 0u) << what;
        if (told && !heard.moved.empty()) EXPECT_EQ(heard.moved.front(), &watched) << what;
        heard.moved.clear();
        watched.WatchAgain();
    };
    leaf.GetTransform().SetLocalPosition({1, 0, 0});
    // The first change already used up the notice, so this second one adds no entry and the count
    // stays at 1.
    leaf.GetTransform().SetLocalScale({2, 2, 2});
    expectTold("two own changes, told once", true);
    root.GetTransform().SetLocalRotation(glm::angleAxis(0.5f, glm::vec3(0, 1, 0)));
    expectTold("the root turned", true);
    middle.GetTransform().SetLocalScale({3, 1, 1});
    expectTold("the parent scaled", true);
    sibling.GetTransform().SetLocalPosition({5, 0, 0});
    elsewhere.GetTransform().SetLocalPosition({5, 0, 0});
    expectTold("a sibling and another root moved", false);
    // Reparented under another root: the old parents no longer tell, the new one does.
    middle.GetTransform().SetParent(&elsewhere.GetTransform());
    // With one argument SetParent keeps the world pose, yet the watcher is told: it hears of
    // changes that may move the transform, not just of those that did.
    expectTold("reparented", true);
    // The old root is no longer above the leaf, so its moves must not reach the watcher even
    // though they did before the reparenting.
    root.GetTransform().SetLocalPosition({0, 9, 0});
    expectTold("the old root moved", false);
    elsewhere.GetTransform().SetLocalPosition({0, 7, 0});
    expectTold("the new root moved", true);
    middle.GetTransform().SetParent(nullptr);
    expectTold("made a root", true);
    elsewhere.GetTransform().SetLocalPosition({0, 1, 0});
    expectTold("the last root moved", false);
    middle.GetTransform().SetLocalPosition({0, 1, 0});
    expectTold("its new root moved", true);
    // Unwatched (only by its own watcher): nothing more.
    watched.Unwatch(other);
    middle.GetTransform().SetLocalPosition({0, 2, 0});
    // Unwatch compares the watcher it is given with the registered one and changes nothing if they
    // differ.
    expectTold("another watcher cannot unwatch it", true);
    watched.Unwatch(heard);
    middle.GetTransform().SetLocalPosition({0, 3, 0});
    // Even the transform's own change goes unheard now, not just that of its parent.
    leaf.GetTransform().SetLocalPosition({0, 3, 0});
    expectTold("unwatched", false);
    // The place is free again after Unwatch, so the watcher refused earlier is accepted.
    EXPECT_TRUE(watched.Watch(other));
    // The transform belongs to the fixture's scene and outlives this local watcher, so it is taken
    // off before the watcher goes out of scope.
    watched.Unwatch(other);
}

}  // namespace engine::testing
