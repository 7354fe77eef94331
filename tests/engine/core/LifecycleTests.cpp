/*
 * Pins down which lifecycle callbacks a component gets, in which order and in which frame.
 * Recorder components append entries such as "A.Update" to a shared Events list, and the tests
 * compare that whole list after pumping frames or switching objects. Clearing the list between
 * steps limits each comparison to what the last step caused. Most of the tests pump with a time
 * step of 0 to keep fixed updates out of the list. The tests at the end check that Ref and
 * LifetimeToken notice when their target is gone.
 */
#include "engine/core/GameObject.h"
#include "engine/core/LifetimeToken.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/core/Scene.h"
#include "tests/engine/core/Recorder.h"
#include "tests/support/FramePump.h"

#include <gtest/gtest.h>

#include <functional>
#include <utility>
#include <vector>

namespace engine::testing {
namespace {

class LifecycleTest : public ::testing::Test {
protected:
    Events events;  // outlives the pump: shutdown still records
    FramePump pump;
    // Must stay below the pump, since members are initialised in declaration order and this one
    // calls into it.
    Scene& scene = pump.TestScene();
};

TEST_F(LifecycleTest, ActiveObjectRunsAwakeEnableAtAddThenStartBeforeFirstUpdate) {
    GameObject& go = scene.CreateGameObject("A");
    go.AddComponent<Recorder>(events, "A");
    // Both callbacks run inside AddComponent, before any frame is pumped.
    EXPECT_EQ(events, (Events{"A.Awake", "A.OnEnable"}));
    pump.Pump(1, 0.0);  // no fixed step at dt 0
    EXPECT_EQ(events, (Events{"A.Awake", "A.OnEnable", "A.Start", "A.Update", "A.LateUpdate"}));
    events.clear();
    pump.Pump(1, 0.0);
    EXPECT_EQ(events, (Events{"A.Update", "A.LateUpdate"}));
}

TEST_F(LifecycleTest, InactiveObjectWakesOnFirstActivationOnly) {
    GameObject& go = scene.CreateGameObject("A");
    go.SetActive(false);
    go.AddComponent<Recorder>(events, "A");
    pump.Pump(1, 0.0);
    EXPECT_TRUE(events.empty());

    go.SetActive(true);
    go.SetActive(false);
    go.SetActive(true);
    // Each SetActive call delivers its callbacks at once, with no frame in between. Awake comes
    // with the first activation only, so the second one adds just OnEnable.
    EXPECT_EQ(events, (Events{"A.Awake", "A.OnEnable", "A.OnDisable", "A.OnEnable"}));
}

TEST_F(LifecycleTest, ParentDeactivationReachesChildrenAndRespectsTheirOwnFlag) {
    GameObject& parent = scene.CreateGameObject("P");
    GameObject& child = parent.CreateChild("C");
    GameObject& off = parent.CreateChild("Off");
    off.SetActive(false);
    child.AddComponent<Recorder>(events, "C");
    off.AddComponent<Recorder>(events, "Off");
    // Drops C.Awake and C.OnEnable. Off has recorded nothing, being inactive when its component
    // was added.
    events.clear();

    parent.SetActive(false);
    EXPECT_FALSE(child.ActiveInHierarchy());
    // ActiveSelf is the object's own flag and is untouched by the parent. ActiveInHierarchy also
    // needs the parents to be active.
    EXPECT_TRUE(child.ActiveSelf());
    parent.SetActive(true);
    EXPECT_EQ(events, (Events{"C.OnDisable", "C.OnEnable"}));
    EXPECT_FALSE(off.ActiveInHierarchy());
}

TEST_F(LifecycleTest, DisabledComponentAwakesButWaitsForEnableToStart) {
    GameObject& go = scene.CreateGameObject("A");
    go.SetActive(false);
    auto& rec = go.AddComponent<Recorder>(events, "A");
    // Disabled before the object's first activation, so that activation brings Awake but neither
    // OnEnable nor Start.
    rec.SetEnabled(false);
    go.SetActive(true);
    pump.Pump(2, 0.0);
    EXPECT_EQ(events, (Events{"A.Awake"}));
    // OnEnable comes from this call, while Start waits for the next frame and runs just ahead of
    // the first Update.
    rec.SetEnabled(true);
    pump.Pump(1, 0.0);
    EXPECT_EQ(events, (Events{"A.Awake", "A.OnEnable", "A.Start", "A.Update", "A.LateUpdate"}));
}

TEST_F(LifecycleTest, ComponentAddedDuringUpdateStartsAndUpdatesFromTheNextFrame) {
    struct Spawner : Component {
        Events* events;
        explicit Spawner(Events& e) : events(&e) {}
        void Update() override {
            // Adds a component while the Update stage is walking the components, so the walk has
            // to tolerate growth. The done flag keeps it to one newcomer over both frames.
            if (!done) GetGameObject().AddComponent<Recorder>(*events, "New");
            done = true;
        }
        bool done = false;
    };
    scene.CreateGameObject("A").AddComponent<Spawner>(events);
    pump.Pump(1, 0.0);
    // Added mid-stage: no Update this frame; Start comes before its first callback next frame.
    EXPECT_EQ(events, (Events{"New.Awake", "New.OnEnable"}));
    pump.Pump(1, 0.0);
    EXPECT_EQ(events, (Events{"New.Awake", "New.OnEnable", "New.Start", "New.Update", "New.LateUpdate"}));
}

TEST_F(LifecycleTest, DestroyIsDeferredToTheEndOfTheFrameAndRefsGoNullThen) {
    GameObject& go = scene.CreateGameObject("A");
    GameObject& child = go.CreateChild("B");
    auto& a = go.AddComponent<Recorder>(events, "A");
    child.AddComponent<Recorder>(events, "B");
    pump.Pump(1, 0.0);
    Ref<GameObject> goRef(go);
    Ref<GameObject> childRef(child);
    Ref<Recorder> compRef(a);
    events.clear();

    // Only marks the object. The refs, Find and the callbacks go on working until the end of the
    // next pumped frame.
    go.Destroy();
    EXPECT_TRUE(goRef);
    EXPECT_TRUE(go.IsPendingDestroy());
    EXPECT_EQ(scene.Find("A"), &go);  // still there until the end of the frame
    pump.Pump(1, 0.0);

    // The rest of the frame still runs for it; children go with it, OnDisable all before OnDestroy.
    EXPECT_EQ(events, (Events{"A.Update", "B.Update", "A.LateUpdate", "B.LateUpdate", "A.OnDisable", "B.OnDisable",
                              "A.OnDestroy", "B.OnDestroy"}));
    EXPECT_FALSE(goRef);
    EXPECT_FALSE(childRef);
    EXPECT_EQ(compRef.Get(), nullptr);
    // Stale tells a ref whose target has died from one that was never set, though both read as
    // null.
    EXPECT_TRUE(compRef.IsStale());
    EXPECT_EQ(scene.Find("A", true), nullptr);
    EXPECT_EQ(scene.ObjectCount(), 0u);
}

TEST_F(LifecycleTest, DestroyedComponentLeavesItsObjectAndSkipsTheRestOfTheFrame) {
    GameObject& go = scene.CreateGameObject("A");
    auto& rec = go.AddComponent<Recorder>(events, "A");
    pump.Pump(1, 0.0);
    Ref<Recorder> ref(rec);
    // With order -1 the hook runs ahead of the component updates, so the component is marked
    // before its turn comes.
    HookHandle destroy = pump.App().AddStageHook(
        FrameStage::Update,
        [&] {
            if (ref) ref->Destroy();
        },
        -1);
    events.clear();
    pump.Pump(1, 0.0);
    // Neither Update nor LateUpdate appears, unlike with a destroyed GameObject, whose components
    // still get the rest of the frame.
    EXPECT_EQ(events, (Events{"A.OnDisable", "A.OnDestroy"}));
    EXPECT_FALSE(ref);
    EXPECT_EQ(go.GetComponent<Recorder>(), nullptr);
    EXPECT_NE(go.GetComponent<Transform>(), nullptr);
}

TEST_F(LifecycleTest, NeverAwokenComponentGetsNoOnDestroy) {
    GameObject& go = scene.CreateGameObject("A");
    go.SetActive(false);
    go.AddComponent<Recorder>(events, "A");
    go.Destroy();
    pump.Pump(1, 0.0);
    // OnDestroy is paired with Awake: a component that never woke is removed without a callback.
    EXPECT_TRUE(events.empty());
}

TEST_F(LifecycleTest, DestroyFromOnDestroyIsFollowedInTheSameFrame) {
    struct Chain : Component {
        Ref<GameObject> next;
        void OnDestroy() override {
            // Asks for another destruction while destructions are already being carried out. A
            // single pass over the objects marked beforehand would leave b alive after the one
            // pumped frame.
            if (next) next->Destroy();
        }
    };
    GameObject& a = scene.CreateGameObject("A");
    GameObject& b = scene.CreateGameObject("B");
    a.AddComponent<Chain>().next = Ref<GameObject>(b);
    Ref<GameObject> bRef(b);
    a.Destroy();
    pump.Pump(1, 0.0);
    EXPECT_FALSE(bRef);
}

// Components that override one per-frame callback each; the others stay the base's.
class Tagged : public Component {
public:
    Tagged(Events& events, std::string tag) : _events(events), _tag(std::move(tag)) {}

protected:
    void Add(const char* what) { _events.push_back(_tag + "." + what); }

private:
    // Held by reference, so the list must outlive the component, including the callbacks at
    // shutdown.
    Events& _events;
    std::string _tag;
};
struct OnlyFixed : Tagged {
    using Tagged::Tagged;
    void FixedUpdate() override { Add("FixedUpdate"); }
};
struct OnlyUpdate : Tagged {
    using Tagged::Tagged;
    void Update() override { Add("Update"); }
};
struct OnlyLate : Tagged {
    using Tagged::Tagged;
    void LateUpdate() override { Add("LateUpdate"); }
};

TEST_F(LifecycleTest, ComponentsGetExactlyTheCallbacksTheyOverrideInCreationOrderFrameAfterFrame) {
    GameObject& go = scene.CreateGameObject("A");
    go.AddComponent<Recorder>(events, "A");
    go.AddComponent<OnlyLate>(events, "L");
    go.AddComponent<OnlyFixed>(events, "F");
    go.AddComponent<OnlyUpdate>(events, "U");
    GameObject& other = scene.CreateGameObject("B");
    auto& b = other.AddComponent<Recorder>(events, "B");
    // Gets Awake, OnEnable and Start out of the way, so that the frames compared below hold
    // per-frame callbacks only.
    pump.Pump(1, 0.0);
    // Stages come first, and creation order counts within each stage, across objects. L is created
    // before F and U but shows up only in LateUpdate, the one callback it overrides.
    const Events frame{"A.FixedUpdate", "F.FixedUpdate", "B.FixedUpdate", "A.Update",    "U.Update",
                       "B.Update",      "A.LateUpdate",  "L.LateUpdate",  "B.LateUpdate"};
    for (int i = 0; i < 3; ++i) {
        events.clear();
        pump.Pump(1, 0.02);  // one fixed step
        EXPECT_EQ(events, frame) << "frame " << i;
    }
    // Switching off and on, and a newcomer, keep their places.
    b.SetEnabled(false);
    // Added while B's recorder is off, yet created after it. When B comes back, its LateUpdate
    // therefore lands between L and L2.
    other.AddComponent<OnlyLate>(events, "L2");
    pump.Pump(1, 0.0);
    events.clear();
    pump.Pump(1, 0.0);
    EXPECT_EQ(events, (Events{"A.Update", "U.Update", "A.LateUpdate", "L.LateUpdate", "L2.LateUpdate"}));
    events.clear();
    b.SetEnabled(true);
    pump.Pump(1, 0.0);
    EXPECT_EQ(events, (Events{"B.OnEnable", "A.Update", "U.Update", "B.Update", "A.LateUpdate", "L.LateUpdate",
                              "B.LateUpdate", "L2.LateUpdate"}));
}

// Components that could not get a callback when last walked are skipped until switched back
// on; one switched on during a stage still gets it that frame if its place comes later.
TEST_F(LifecycleTest, ComponentsSwitchedBackOnDuringUpdateGetItWhenTheirPlaceComesLater) {
    struct Switcher : Component {
        std::function<void()> onUpdate;
        void Update() override {
            // Empties the member before calling, so each assigned action runs in one frame only.
            if (auto f = std::exchange(onUpdate, nullptr)) f();
        }
    };
    // Creation order is E, S, C, L, B. During S's Update the place of E has already passed, while
    // those of C, L and B are still to come.
    auto& early = scene.CreateGameObject("E").AddComponent<Recorder>(events, "E");
    auto& switcher = scene.CreateGameObject("S").AddComponent<Switcher>();
    GameObject& parent = scene.CreateGameObject("P");
    parent.CreateChild("C").AddComponent<Recorder>(events, "C");
    auto& late = scene.CreateGameObject("L").AddComponent<Recorder>(events, "L");
    auto& blinking = scene.CreateGameObject("B").AddComponent<Recorder>(events, "B");
    pump.Pump(2, 0.0);
    events.clear();
    early.SetEnabled(false);
    parent.SetActive(false);
    late.SetEnabled(false);
    pump.Pump(2, 0.0);  // walked while off
    EXPECT_EQ(events, (Events{"E.OnDisable", "C.OnDisable", "L.OnDisable", "B.Update", "B.LateUpdate", "B.Update",
                              "B.LateUpdate"}));
    events.clear();

    // E misses this frame's Update but gets its LateUpdate, and C and L get both. B goes off and
    // on before its turn and must still get exactly one Update.
    switcher.onUpdate = [&] {
        early.SetEnabled(true);
        parent.SetActive(true);
        late.SetEnabled(true);
        blinking.SetEnabled(false);
        blinking.SetEnabled(true);
    };
    pump.Pump(1, 0.0);
    EXPECT_EQ(events, (Events{"E.OnEnable", "C.OnEnable", "L.OnEnable", "B.OnDisable", "B.OnEnable", "C.Update",
                              "L.Update", "B.Update", "E.LateUpdate", "C.LateUpdate", "L.LateUpdate", "B.LateUpdate"}));
    events.clear();
    // Works the other way too: L is switched off before its turn and loses both Update and
    // LateUpdate in this same frame.
    switcher.onUpdate = [&] { late.SetEnabled(false); };
    pump.Pump(1, 0.0);
    EXPECT_EQ(events, (Events{"E.Update", "L.OnDisable", "C.Update", "B.Update", "E.LateUpdate", "C.LateUpdate",
                              "B.LateUpdate"}));
    events.clear();
    // Back on between frames, L returns to its place between C and B instead of going to the end.
    late.SetEnabled(true);
    pump.Pump(1, 0.0);
    EXPECT_EQ(events, (Events{"L.OnEnable", "E.Update", "C.Update", "L.Update", "B.Update", "E.LateUpdate",
                              "C.LateUpdate", "L.LateUpdate", "B.LateUpdate"}));
}

TEST_F(LifecycleTest, ComponentsSwitchedBackOnInAnyOrderKeepTheirCreationOrder) {
    struct Switcher : Component {
        std::function<void()> onUpdate;
        void Update() override {
            if (auto f = std::exchange(onUpdate, nullptr)) f();
        }
    };
    auto& switcher = scene.CreateGameObject("S").AddComponent<Switcher>();
    std::vector<Recorder*> r;
    for (const char* tag : {"A", "B", "C", "D"})
        r.push_back(&scene.CreateGameObject(tag).AddComponent<Recorder>(events, tag));
    pump.Pump(1, 0.0);
    const auto allOff = [&] {
        for (Recorder* x : r) x->SetEnabled(false);
        pump.Pump(1, 0.0);  // walked while off
        events.clear();
    };
    const Events inOrder{"A.Update", "B.Update", "C.Update", "D.Update"};
    // Filters out the other callbacks. The OnEnable entries follow the order of switching, here D,
    // B, C, A, and would hide the order being checked.
    const auto updates = [&] {
        Events u;
        for (const std::string& e : events)
            if (e.ends_with(".Update")) u.push_back(e);
        return u;
    };
    allOff();
    for (int i : {3, 1, 2, 0}) r[i]->SetEnabled(true);
    pump.Pump(1, 0.0);
    EXPECT_EQ(updates(), inOrder) << "between frames";
    allOff();
    // The switcher was created first, so all four places are still ahead in the walk and each
    // recorder gets its Update in this frame.
    switcher.onUpdate = [&] {
        for (int i : {3, 1, 2, 0}) r[i]->SetEnabled(true);
    };
    pump.Pump(1, 0.0);
    EXPECT_EQ(updates(), inOrder) << "during the walk";
}

TEST_F(LifecycleTest, ThrowingUpdateIsLoggedAndOthersStillRun) {
    struct Thrower : Component {
        void Update() override { throw std::runtime_error("bad update"); }
    };
    LogCapture capture;
    // Keeps the expected error off the test output. The capture still receives it.
    Log::SetConsole(false);
    scene.CreateGameObject("T").AddComponent<Thrower>();
    scene.CreateGameObject("A").AddComponent<Recorder>(events, "A");
    pump.Pump(1, 0.0);
    Log::SetConsole(true);
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "bad update"));
    // The thrower was created first, so A's Update shows that the walk went on after the
    // exception.
    EXPECT_NE(std::find(events.begin(), events.end(), "A.Update"), events.end());
}

TEST_F(LifecycleTest, ShutdownDestroysEverythingWithCallbacks) {
    Ref<GameObject> ref;
    {
        FramePump local;
        Scene& s = local.TestScene();
        GameObject& go = s.CreateGameObject("A");
        go.AddComponent<Recorder>(events, "A");
        ref = Ref<GameObject>(go);
        // Leaves only what the pump's destruction records at the closing brace. The fixture's list
        // outlives this local pump.
        events.clear();
    }
    EXPECT_EQ(events, (Events{"A.OnDisable", "A.OnDestroy"}));
    EXPECT_FALSE(ref);
}

TEST(RefTest, CustomTargetsAndConversions) {
    struct Service : RefTarget {
        int value = 7;
    };
    Ref<Service> r;
    EXPECT_FALSE(r);
    EXPECT_FALSE(r.IsStale());
    {
        Service s;
        r = Ref<Service>(s);
        // A ref converts to one of a base type and compares equal to a ref made directly from the
        // base pointer.
        Ref<RefTarget> base(r);
        EXPECT_EQ(r->value, 7);
        EXPECT_TRUE(base == Ref<RefTarget>(static_cast<RefTarget*>(&s)));
        EXPECT_NE(r.Generation(), 0u);
    }
    EXPECT_FALSE(r);
    EXPECT_TRUE(r.IsStale());
    EXPECT_TRUE(r == nullptr);
}

TEST(RefTest, GenerationsNeverRepeat) {
    auto a = std::make_unique<LifetimeToken>();
    uint64_t first = a->Generation();
    // Freed before the second token is made, so both may get the same address. The generation has
    // to differ even then.
    a.reset();
    auto b = std::make_unique<LifetimeToken>();
    EXPECT_NE(b->Generation(), first);
}

}  // namespace
}  // namespace engine::testing
