#include "engine/physics/PhysicsWorld.h"

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/physics/BulletAllocator.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <unordered_map>
#include <utility>
#include <vector>

namespace engine {

namespace {

PhysicsWorld*& CurrentWorld() {
    static PhysicsWorld* current = nullptr;
    return current;
}

btVector3 ToBt(const glm::vec3& v) {
    return {v.x, v.y, v.z};
}
glm::vec3 ToGlm(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
btQuaternion ToBt(const glm::quat& q) {
    return {q.x, q.y, q.z, q.w};
}
glm::quat ToGlm(const btQuaternion& q) {
    return glm::quat(q.w(), q.x(), q.y(), q.z());
}

btTransform Pose(const glm::vec3& p, const glm::quat& r) {
    return btTransform(ToBt(r), ToBt(p));
}

bool SamePose(const glm::vec3& a, const glm::quat& ra, const glm::vec3& b, const glm::quat& rb) {
    return glm::all(glm::equal(a, b)) && ra == rb;
}

}  // namespace

// One Bullet object: a body with its solid colliders, or a lone collider (static or trigger).
struct Entry {
    Rigidbody* body = nullptr;
    std::vector<Collider*> colliders;
    std::vector<unsigned> revisions;
    glm::vec3 scale{1.0f};
    int layer = 0;
    bool trigger = false;
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btCollisionObject> object;
    glm::vec3 writtenPos{0.0f};
    glm::quat writtenRot{1, 0, 0, 0};
    uint64_t created = 0;    // creation order, for removals that do not follow addresses
    uint64_t wantedAt = 0;   // the last step that wanted it
    uint64_t poseStamp = 0;  // lone colliders: the transform's change stamp when its pose was last taken
    // The last step it was built, its Bullet pose was set or its collider gained or lost its last
    // trigger listener: the step its pairs may meet differently.
    uint64_t changedAt = 0;
    // The layers its collider's trigger listeners hear (none while nobody listens), as last looked
    // at (in step `heardAt`): the first of its trigger pairs to be dispatched in a step looks.
    uint32_t heard = 0;
    uint64_t heardAt = 0;
    bool simulated = false;  // a dynamic body: the simulation moves it, every step
};

struct PairKey {
    uint64_t a, b;
    bool operator<(const PairKey& o) const { return a != o.a ? a < o.a : b < o.b; }
};
struct PairValue {
    Ref<Collider> a, b;
    bool trigger;
};
using Pair = std::pair<PairKey, PairValue>;

bool PairBefore(const Pair& p, const PairKey& k) {
    return p.first < k;
}

// Lone static colliders never move by themselves: two of them never need a contact, so they never
// become a pair (walls and island cells touch each other everywhere).
bool IsLoneStatic(const btCollisionObject* o) {
    return (o->getCollisionFlags() &
            (btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_NO_CONTACT_RESPONSE)) ==
               btCollisionObject::CF_STATIC_OBJECT &&
           o->getInternalType() == btCollisionObject::CO_COLLISION_OBJECT;
}

struct StaticPairFilter : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        if (!(p0->m_collisionFilterGroup & p1->m_collisionFilterMask) ||
            !(p1->m_collisionFilterGroup & p0->m_collisionFilterMask))
            return false;
        return !(IsLoneStatic(static_cast<const btCollisionObject*>(p0->m_clientObject)) &&
                 IsLoneStatic(static_cast<const btCollisionObject*>(p1->m_clientObject)));
    }
};

const Entry* EntryOf(const btCollisionObject* object) {
    return object ? static_cast<const Entry*>(object->getUserPointer()) : nullptr;
}
const Entry* EntryOf(const btBroadphaseProxy* proxy) {
    return EntryOf(static_cast<const btCollisionObject*>(proxy->m_clientObject));
}

// The layers whose trigger events anyone listening to an object hears (pairs report to its first
// collider): none while nobody listens.
uint32_t Listened(const Entry& e) {
    if (e.colliders.empty()) return 0;
    const Collider& c = *e.colliders.front();
    if (!c.OnTriggerEnter.HasObservers() && !c.OnTriggerStay.HasObservers() && !c.OnTriggerExit.HasObservers())
        return 0;
    return c.TriggerLayers();
}
// Looked at once a step, before any of the object's pairs is worked out (the dispatcher visits every
// pair each step), so a listener that comes or goes changes all its pairs in the same step.
void HeardNow(Entry& e, uint64_t step) {
    if (e.heardAt != step) {
        e.heardAt = step;
        if (const uint32_t heard = Listened(e); heard != e.heard) {
            e.heard = heard;
            e.changedAt = step;
        }
    }
}
// Whether the listeners of `by` hear the object of `from`: its layer is its broadphase group's bit.
bool Hears(const Entry& by, const btCollisionObject* from) {
    if (by.heard == Collider::kAllLayers) return true;
    const btBroadphaseProxy* proxy = from->getBroadphaseHandle();
    return proxy && (by.heard & static_cast<uint32_t>(proxy->m_collisionFilterGroup)) != 0;
}
// Whether anyone hears the overlap of the two objects.
bool Heard(const btCollisionObjectWrapper* a, const btCollisionObjectWrapper* b) {
    const Entry* ea = EntryOf(a->getCollisionObject());
    const Entry* eb = EntryOf(b->getCollisionObject());
    return (ea && ea->heard && Hears(*ea, b->getCollisionObject())) ||
           (eb && eb->heard && Hears(*eb, a->getCollisionObject()));
}

// The narrow phase of a trigger's shape against another: while neither side hears the other, an
// overlap raises events to nobody and pushes nothing (the hero's hay reach over the island's
// cells, a buyer crossing a zone that only hears the hero), so it is not worked out and the pair
// holds no contacts; a listener that comes later hears it as a new overlap. The pair's contact store still comes and
// goes exactly when Bullet's own algorithm would make and drop it: the solver takes the stores in their order.
class QuietTriggerAlgorithm : public btCollisionAlgorithm {
public:
    QuietTriggerAlgorithm(const btCollisionAlgorithmConstructionInfo& info, btCollisionAlgorithm* inner)
        : btCollisionAlgorithm(info), _inner(inner) {}
    ~QuietTriggerAlgorithm() override {
        _inner->~btCollisionAlgorithm();
        m_dispatcher->freeCollisionAlgorithm(_inner);
        if (_manifold) m_dispatcher->releaseManifold(_manifold);
    }
    void processCollision(const btCollisionObjectWrapper* a, const btCollisionObjectWrapper* b,
                          const btDispatcherInfo& info, btManifoldResult* result) override {
        if (Heard(a, b)) {
            // Bullet's algorithm makes its own store from here on.
            if (_manifold) m_dispatcher->releaseManifold(_manifold);
            _manifold = nullptr;
            _inner->processCollision(a, b, info, result);
            return;
        }
        _manifolds.resize(0);
        _inner->getAllContactManifolds(_manifolds);
        for (int i = 0; i < _manifolds.size(); ++i) _manifolds[i]->clearManifold();
        // An algorithm that had no store yet makes it on its first run (the convex ones do).
        if (_manifolds.size() == 0 && !_manifold)
            _manifold = m_dispatcher->getNewManifold(a->getCollisionObject(), b->getCollisionObject());
    }
    btScalar calculateTimeOfImpact(btCollisionObject* a, btCollisionObject* b, const btDispatcherInfo& info,
                                   btManifoldResult* result) override {
        return _inner->calculateTimeOfImpact(a, b, info, result);
    }
    void getAllContactManifolds(btManifoldArray& manifolds) override {
        _inner->getAllContactManifolds(manifolds);
        if (_manifold) manifolds.push_back(_manifold);
    }

private:
    btCollisionAlgorithm* _inner;
    btPersistentManifold* _manifold = nullptr;  // the store the first run would have made
    btManifoldArray _manifolds;
};

// Knows the step it dispatches for, so pairs of still objects can keep last step's contacts, and
// hands trigger shapes their quiet algorithm.
struct StepDispatcher : btCollisionDispatcher {
    using btCollisionDispatcher::btCollisionDispatcher;
    uint64_t step = 0;

    btCollisionAlgorithm* findAlgorithm(const btCollisionObjectWrapper* a, const btCollisionObjectWrapper* b,
                                        btPersistentManifold* shared, ebtDispatcherQueryType type) override {
        btCollisionAlgorithm* algorithm = btCollisionDispatcher::findAlgorithm(a, b, shared, type);
        if (!algorithm || type != BT_CONTACT_POINT_ALGORITHMS || a->getCollisionShape()->isCompound() ||
            b->getCollisionShape()->isCompound())
            return algorithm;
        const Entry* ea = EntryOf(a->getCollisionObject());
        const Entry* eb = EntryOf(b->getCollisionObject());
        if (!ea || !eb || !(ea->trigger || eb->trigger)) return algorithm;
        btCollisionAlgorithmConstructionInfo info(this, 0);
        info.m_manifold = shared;
        return new (allocateCollisionAlgorithm(sizeof(QuietTriggerAlgorithm))) QuietTriggerAlgorithm(info, algorithm);
    }
};

// Each pair's narrow phase, doing less than Bullet's own where the outcome is known: two objects
// that the simulation never moves and that nobody placed (or started or stopped listening to) this
// step meet exactly as they did in the last step (a zone over the buildings it covers), so their
// contacts are kept. A new pair has no algorithm yet and is always worked out.
void NearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher, const btDispatcherInfo& info) {
    auto* e0 = const_cast<Entry*>(EntryOf(pair.m_pProxy0));
    auto* e1 = const_cast<Entry*>(EntryOf(pair.m_pProxy1));
    if (e0 && e1) {
        const uint64_t step = static_cast<StepDispatcher&>(dispatcher).step;
        if (e0->trigger || e1->trigger) {
            HeardNow(*e0, step);
            HeardNow(*e1, step);
        }
        auto still = [step](const Entry& e) { return !e.simulated && e.changedAt != step; };
        if (pair.m_algorithm && still(*e0) && still(*e1)) return;
    }
    btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
}

struct PhysicsWorld::Impl : TransformWatcher {
    btDefaultCollisionConfiguration config;
    StepDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    StaticPairFilter staticPairs;

    std::vector<Collider*> colliders;
    std::vector<Rigidbody*> bodies;
    using Entries = std::unordered_map<const void*, std::unique_ptr<Entry>>;
    Entries entries;  // by Rigidbody* or lone Collider*
    // Map nodes and entries of objects that are gone, kept for the next ones (a buyer that leaves
    // and the next that comes): a rebuilt or new object takes them instead of allocating.
    std::vector<Entries::node_type> spareNodes;
    std::vector<std::unique_ptr<Entry>> spareEntries;
    std::vector<Pair> pairs;  // sorted by key
    uint64_t created = 0;
    uint64_t steps = 0;

    // Kept between steps so a steady step allocates nothing.
    struct Wanted {
        const void* key = nullptr;
        Rigidbody* body = nullptr;
        std::vector<Collider*> colliders;
        Entry* entry = nullptr;  // what the last step built or kept for it
    };
    std::vector<Wanted> wanted;
    size_t wantedCount = 0;
    // Who belongs to which Bullet object changes only with membership or a collider's setup.
    bool membershipChanged = true;
    bool setupChanged = true;  // a member collider's revision moved
    std::vector<std::pair<uint64_t, const void*>> gone;
    std::vector<Entry*> live;
    std::vector<Pair> now, previous;

    // Lone colliders are looked at only when their transforms (or a parent) moved: the transforms
    // are watched, and what moved since the last step waits here. Bodies are looked at every step.
    std::vector<std::pair<const Transform*, uint32_t>> loneAt;  // transform, wanted index; sorted
    std::vector<Transform*> watched;                            // sorted
    std::vector<Transform*> moved;
    std::vector<uint32_t> visit;
    size_t bodyCount = 0;      // the wanted bodies come first
    bool unwatchable = false;  // a transform another watcher holds: every step looks at everyone
    uint64_t layerChanges = 0;
    CollisionMatrix lastMatrix;
    void Moved(Transform& t) override { moved.push_back(&t); }

    void WatchLone() {
        loneAt.clear();
        for (size_t i = bodyCount; i < wantedCount; ++i)
            if (!wanted[i].body && !wanted[i].colliders.empty())
                loneAt.emplace_back(&wanted[i].colliders.front()->GetGameObject().GetTransform(),
                                    static_cast<uint32_t>(i));
        std::sort(loneAt.begin(), loneAt.end());
        for (Transform* t : watched) t->Unwatch(*this);
        watched.clear();
        unwatchable = false;
        for (const auto& [t, i] : loneAt)
            if (watched.empty() || watched.back() != t) {
                auto* mutableT = const_cast<Transform*>(t);
                if (mutableT->Watch(*this))
                    watched.push_back(mutableT);
                else
                    unwatchable = true;
            }
    }
    // A removed lone collider's transform stops being watched at once (it may go next).
    void ForgetLone(const Collider& c) {
        for (size_t k = 0; k < loneAt.size(); ++k) {
            const uint32_t i = loneAt[k].second;
            if (i >= wantedCount || wanted[i].colliders.empty() || wanted[i].colliders.front() != &c) continue;
            const Transform* t = loneAt[k].first;
            loneAt.erase(loneAt.begin() + static_cast<std::ptrdiff_t>(k));
            auto same = [t](const std::pair<const Transform*, uint32_t>& p) { return p.first == t; };
            if (std::none_of(loneAt.begin(), loneAt.end(), same)) {
                if (auto w = std::find(watched.begin(), watched.end(), t); w != watched.end()) {
                    (*w)->Unwatch(*this);
                    watched.erase(w);
                }
            }
            return;
        }
    }

    Impl() {
        // Room for a busy island, so objects coming and going do not grow the lists mid-play.
        colliders.reserve(512);
        bodies.reserve(64);
        wanted.reserve(512);
        for (std::vector<Pair>* list : {&pairs, &now, &previous}) list->reserve(128);
        entries.reserve(1024);
        spareNodes.reserve(64);
        spareEntries.reserve(64);
        broadphase.getOverlappingPairCache()->setOverlapFilterCallback(&staticPairs);
        dispatcher.setNearCallback(&NearCallback);
        // Sleeping statics keep their bounds; the step re-bounds what moves.
        world.setForceUpdateAllAabbs(false);
    }

    void Destroy(Entry& e) {
        if (e.object) world.removeCollisionObject(e.object.get());
        if (e.body) e.body->_body = nullptr;
        e.object.reset();
    }
    void EraseEntry(const void* key) {
        auto it = entries.find(key);
        if (it == entries.end()) return;
        Destroy(*it->second);
        Entries::node_type node = entries.extract(it);
        Spare(std::move(node.mapped()));
        spareNodes.push_back(std::move(node));
    }
    // The slot for a key, null when it has no entry yet.
    std::unique_ptr<Entry>& SlotOf(const void* key) {
        if (auto it = entries.find(key); it != entries.end()) return it->second;
        if (spareNodes.empty()) MakeSpares();
        Entries::node_type node = std::move(spareNodes.back());
        spareNodes.pop_back();
        node.key() = key;
        return entries.insert(std::move(node)).position->second;
    }
    // Spares come in batches, so the objects of a spawn or two past the most there ever were
    // find theirs ready.
    void MakeSpares() {
        constexpr int kBatch = 16;
        static const char keys[kBatch] = {};
        for (int k = 0; k < kBatch; ++k) {
            auto e = std::make_unique<Entry>();
            e->colliders.reserve(2);
            e->revisions.reserve(2);
            e->shapes.reserve(2);
            spareEntries.push_back(std::move(e));
            // A node is made by a map: a key of our own goes in and out at once.
            Entries::node_type node = entries.extract(entries.emplace(&keys[k], nullptr).first);
            spareNodes.push_back(std::move(node));
        }
    }
    // An entry as a new one is (its lists keep their storage), after its object was destroyed.
    void Spare(std::unique_ptr<Entry> e) {
        if (!e) return;
        auto colliders = std::move(e->colliders);
        auto revisions = std::move(e->revisions);
        auto shapes = std::move(e->shapes);
        e->object.reset();
        e->compound.reset();
        shapes.clear();
        *e = Entry{};
        colliders.clear();
        revisions.clear();
        e->colliders = std::move(colliders);
        e->revisions = std::move(revisions);
        e->shapes = std::move(shapes);
        spareEntries.push_back(std::move(e));
    }
    std::unique_ptr<Entry> NewEntry() {
        if (spareEntries.empty()) MakeSpares();
        std::unique_ptr<Entry> e = std::move(spareEntries.back());
        spareEntries.pop_back();
        return e;
    }
    // Rigidbody of a collider when the collider is a solid part of a registered body.
    Rigidbody* OwnerBody(Collider& c) const {
        if (c.IsTrigger()) return nullptr;
        Rigidbody* rb = c.GetGameObject().GetComponent<Rigidbody>();
        if (!rb) return nullptr;
        return std::find(bodies.begin(), bodies.end(), rb) != bodies.end() ? rb : nullptr;
    }
};

PhysicsWorld::PhysicsWorld() : _impl(std::make_unique<Impl>()) {
    InstallBulletAllocator();
    CurrentWorld() = this;
}

PhysicsWorld::PhysicsWorld(Application& app) : PhysicsWorld() {
    // Late in the fixed step so FixedUpdate and fixed-tickables have pushed their forces.
    _hook = app.AddStageHook(
        FrameStage::FixedSteps, [this, &app] { Step(app.GetTime().FixedDeltaTime()); }, 1000);
}

PhysicsWorld::~PhysicsWorld() {
    for (Transform* t : _impl->watched) t->Unwatch(*_impl);
    for (auto& [key, e] : _impl->entries) _impl->Destroy(*e);
    for (Collider* c : _impl->colliders) c->_world = nullptr;
    for (Rigidbody* b : _impl->bodies) b->_world = nullptr;
    _impl->entries.clear();
    if (CurrentWorld() == this) CurrentWorld() = nullptr;
}

PhysicsWorld* PhysicsWorld::Current() {
    return CurrentWorld();
}

size_t PhysicsWorld::ObjectCount() const {
    return _impl->entries.size();
}

void PhysicsWorld::Add(Collider& collider) {
    if (std::find(_impl->colliders.begin(), _impl->colliders.end(), &collider) == _impl->colliders.end())
        _impl->colliders.push_back(&collider);
    collider._world = this;
    _impl->membershipChanged = true;
}

void PhysicsWorld::Remove(Collider& collider) {
    auto& list = _impl->colliders;
    list.erase(std::remove(list.begin(), list.end(), &collider), list.end());
    _impl->ForgetLone(collider);
    _impl->EraseEntry(&collider);
    // A body that had it as a part is rebuilt without it in the next step. (No look-up through
    // the object: this also runs from the collider's destructor.)
    for (auto& [key, entry] : _impl->entries)
        if (entry->body &&
            std::find(entry->colliders.begin(), entry->colliders.end(), &collider) != entry->colliders.end()) {
            std::erase(entry->colliders, &collider);
            entry->revisions.clear();
        }
    uint64_t gen = collider.Generation();
    std::erase_if(_impl->pairs, [gen](const Pair& p) { return p.first.a == gen || p.first.b == gen; });
    collider._world = nullptr;
    _impl->membershipChanged = true;
}

void PhysicsWorld::SetupChanged() {
    _impl->setupChanged = true;
}

void PhysicsWorld::Add(Rigidbody& body) {
    if (std::find(_impl->bodies.begin(), _impl->bodies.end(), &body) == _impl->bodies.end())
        _impl->bodies.push_back(&body);
    body._world = this;
    _impl->membershipChanged = true;
}

void PhysicsWorld::Remove(Rigidbody& body) {
    if (body._body) {
        body._velocity = ToGlm(body._body->getLinearVelocity());
        body._angularVelocity = ToGlm(body._body->getAngularVelocity());
    }
    auto& list = _impl->bodies;
    list.erase(std::remove(list.begin(), list.end(), &body), list.end());
    _impl->EraseEntry(&body);
    body._world = nullptr;
    _impl->membershipChanged = true;
}

void PhysicsWorld::Teleport(Rigidbody& body) {
    auto it = _impl->entries.find(&body);
    if (it == _impl->entries.end() || !body._body) return;
    Transform& t = body.GetTransform();
    btTransform pose = Pose(t.Position(), t.Rotation());
    body._body->setWorldTransform(pose);
    body._body->setInterpolationWorldTransform(pose);
    body._body->activate(true);
    it->second->changedAt = _impl->steps + 1;  // placed for the coming step
    it->second->writtenPos = t.Position();
    it->second->writtenRot = t.Rotation();
}

// Works out which colliders make up which Bullet object, and drops the objects nobody wants.
void PhysicsWorld::Regroup(Impl& m, uint64_t stamp) {
    m.membershipChanged = false;
    m.wantedCount = 0;
    auto want = [&](const void* key, Rigidbody* body) -> Impl::Wanted& {
        if (m.wantedCount == m.wanted.size())
            for (int k = 0; k < 32; ++k) m.wanted.emplace_back().colliders.reserve(4);
        Impl::Wanted& w = m.wanted[m.wantedCount++];
        w.key = key;
        w.body = body;
        w.colliders.clear();
        w.entry = nullptr;
        return w;
    };
    for (Rigidbody* rb : m.bodies) want(rb, rb);
    m.bodyCount = m.wantedCount;
    for (Collider* c : m.colliders) {
        if (Rigidbody* rb = m.OwnerBody(*c)) {
            // Bodies come first, in their registration order.
            size_t at = static_cast<size_t>(std::find(m.bodies.begin(), m.bodies.end(), rb) - m.bodies.begin());
            m.wanted[at].colliders.push_back(c);
        } else {
            want(c, nullptr).colliders.push_back(c);
        }
    }
    for (size_t i = 0; i < m.wantedCount; ++i)
        if (auto it = m.entries.find(m.wanted[i].key); it != m.entries.end()) it->second->wantedAt = stamp;
    m.gone.clear();
    for (const auto& [key, e] : m.entries)
        if (e->wantedAt != stamp) m.gone.emplace_back(e->created, key);
    std::sort(m.gone.begin(), m.gone.end());
    for (const auto& [created, key] : m.gone) m.EraseEntry(key);
    m.WatchLone();
}

void PhysicsWorld::Step(float dt) {
    Impl& m = *_impl;
    if (dt <= 0.0f) return;

    // (1) Who belongs where, and rebuild what changed. Bodies and lone colliders are visited in
    // registration order and removed in creation order: the order objects reach Bullet decides
    // its solver's order, so it must not follow addresses.
    const uint64_t stamp = ++m.steps;
    m.dispatcher.step = stamp;
    // A collider's setup change (its revision) may make a body's colliders a lone one's or back.
    const bool regroup = m.membershipChanged || m.setupChanged;
    if (regroup) Regroup(m, stamp);
    const bool sameSetup = !regroup;
    m.setupChanged = false;
    // Whom to look at: everyone after a regroup or a layer or matrix change (filters), else the
    // bodies and the lone colliders whose transforms moved, in the same order.
    const uint64_t layerChanges = GameObject::LayerChanges();
    const bool everyone = regroup || m.unwatchable || layerChanges != m.layerChanges || !(_matrix == m.lastMatrix);
    m.layerChanges = layerChanges;
    m.lastMatrix = _matrix;
    m.visit.clear();
    if (everyone) {
        for (size_t i = 0; i < m.wantedCount; ++i) m.visit.push_back(static_cast<uint32_t>(i));
        for (Transform* t : m.watched) t->WatchAgain();
    } else {
        for (size_t i = 0; i < m.bodyCount; ++i) m.visit.push_back(static_cast<uint32_t>(i));
        const size_t lone = m.visit.size();
        for (Transform* t : m.moved) {
            auto at = std::lower_bound(m.loneAt.begin(), m.loneAt.end(), std::pair<const Transform*, uint32_t>(t, 0));
            for (; at != m.loneAt.end() && at->first == t; ++at) m.visit.push_back(at->second);
            t->WatchAgain();
        }
        std::sort(m.visit.begin() + static_cast<std::ptrdiff_t>(lone), m.visit.end());
        m.visit.erase(std::unique(m.visit.begin(), m.visit.end()), m.visit.end());
    }
    m.moved.clear();
    m.live.clear();
    for (const uint32_t i : m.visit) {
        const void* key = m.wanted[i].key;
        Rigidbody* rb = m.wanted[i].body;
        const std::vector<Collider*>& cols = m.wanted[i].colliders;
        if (!rb && cols.empty()) continue;
        GameObject& go = rb ? rb->GetGameObject() : cols.front()->GetGameObject();
        Transform& t = go.GetTransform();
        // A lone collider nobody touched since the last step (same setup, same transforms all the
        // way up) needs no rebuild: its scale is the one it was built at.
        if (Entry* kept = m.wanted[i].entry; kept && sameSetup && !rb && kept->poseStamp == t.WorldChangeStamp()) {
            m.live.push_back(kept);
            continue;
        }
        glm::vec3 scale = t.LossyScale();
        auto& slot = m.SlotOf(key);
        bool sameRevisions = slot && slot->revisions.size() == cols.size();
        for (size_t c = 0; sameRevisions && c < cols.size(); ++c)
            sameRevisions = slot->revisions[c] == cols[c]->Revision();
        bool rebuild = !slot || slot->colliders != cols || !sameRevisions ||
                       glm::any(glm::notEqual(slot->scale, scale)) || (rb && !slot->object);
        if (rebuild) {
            glm::vec3 velocity{0.0f}, angular{0.0f};
            if (rb && rb->_body) {
                velocity = ToGlm(rb->_body->getLinearVelocity());
                angular = ToGlm(rb->_body->getAngularVelocity());
            } else if (rb) {
                velocity = rb->_velocity;
                angular = rb->_angularVelocity;
            }
            if (slot) {
                m.Destroy(*slot);
                m.Spare(std::move(slot));
            }
            slot = m.NewEntry();
            Entry& e = *slot;
            e.created = m.created++;
            e.body = rb;
            e.simulated = rb && !rb->_isKinematic;
            e.colliders = cols;
            for (Collider* c : cols) e.revisions.push_back(c->Revision());
            e.scale = scale;
            e.trigger = !rb && cols.front()->IsTrigger();
            e.compound = std::make_unique<btCompoundShape>();
            for (Collider* c : cols) {
                e.shapes.push_back(c->MakeShape(scale));
                btTransform local = Pose(c->Center() * scale, glm::quat(1, 0, 0, 0));
                e.compound->addChildShape(local, e.shapes.back().get());
            }
            btTransform pose = Pose(t.Position(), t.Rotation());
            if (rb) {
                float mass = rb->_isKinematic ? 0.0f : rb->_mass;
                btVector3 inertia(0, 0, 0);
                if (mass > 0 && !cols.empty()) e.compound->calculateLocalInertia(mass, inertia);
                if (cols.empty()) inertia = btVector3(1, 1, 1) * mass * 0.1f;  // a bare body: a small ball
                btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, e.compound.get(), inertia);
                info.m_startWorldTransform = pose;
                info.m_friction = rb->_friction;
                auto body = std::make_unique<btRigidBody>(info);
                body->setActivationState(DISABLE_DEACTIVATION);
                if (rb->_isKinematic)
                    body->setCollisionFlags(body->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
                if (cols.empty())
                    body->setCollisionFlags(body->getCollisionFlags() | btCollisionObject::CF_NO_CONTACT_RESPONSE);
                body->setLinearVelocity(ToBt(velocity));
                body->setAngularVelocity(ToBt(angular));
                rb->_body = body.get();
                e.object = std::move(body);
                m.world.addRigidBody(rb->_body, 0, 0);
            } else {
                auto object = std::make_unique<btCollisionObject>();
                object->setCollisionShape(e.compound.get());
                object->setWorldTransform(pose);
                int flags = object->getCollisionFlags();
                if (e.trigger)
                    flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE | btCollisionObject::CF_KINEMATIC_OBJECT;
                else
                    flags |= btCollisionObject::CF_STATIC_OBJECT;
                object->setCollisionFlags(flags);
                if (e.trigger) object->setActivationState(DISABLE_DEACTIVATION);
                e.object = std::move(object);
                m.world.addCollisionObject(e.object.get(), 0, 0);
            }
            e.object->setUserPointer(&e);
            e.writtenPos = t.Position();
            e.writtenRot = t.Rotation();
            e.wantedAt = stamp;
            e.changedAt = stamp;
            if (!e.body && !e.trigger) {
                // Never simulated: sleeping keeps Bullet from re-bounding it every step.
                e.object->setActivationState(ISLAND_SLEEPING);
                m.world.updateSingleAabb(e.object.get());
            }
        }
        m.wanted[i].entry = slot.get();
        m.live.push_back(slot.get());
    }

    // Poses, filters, forces.
    m.world.setGravity(ToBt(Physics::Gravity()));
    for (Entry* ep : m.live) {
        Entry& e = *ep;
        GameObject& go = e.body ? e.body->GetGameObject() : e.colliders.front()->GetGameObject();
        Transform& t = go.GetTransform();
        int layer = go.Layer();
        if (btBroadphaseProxy* proxy = e.object->getBroadphaseHandle()) {
            int group = static_cast<int>(layer >= 0 && layer < 32 ? (1u << layer) : 0u);
            int mask = static_cast<int>(_matrix.MaskOf(layer));
            if (proxy->m_collisionFilterGroup != group || proxy->m_collisionFilterMask != mask) {
                proxy->m_collisionFilterGroup = group;
                proxy->m_collisionFilterMask = mask;
                // The pair cache decided with the old filter: file the object again.
                m.world.refreshBroadphaseProxy(e.object.get());
                e.changedAt = stamp;
            }
        }
        if (!e.body) {
            // A lone collider follows its transform; unchanged stamps mean an unchanged pose.
            const uint64_t poseStamp = t.WorldChangeStamp();
            if (poseStamp == e.poseStamp) continue;
            e.poseStamp = poseStamp;
        }
        glm::vec3 pos = t.Position();
        glm::quat rot = t.Rotation();
        if (!e.body || e.body->_isKinematic) {
            // Only what was moved is placed and re-bounded again.
            if (!SamePose(pos, rot, e.writtenPos, e.writtenRot)) {
                e.object->setWorldTransform(Pose(pos, rot));
                e.object->setInterpolationWorldTransform(Pose(pos, rot));
                e.writtenPos = pos;
                e.writtenRot = rot;
                e.changedAt = stamp;
                m.world.updateSingleAabb(e.object.get());
            }
        } else {
            Rigidbody& rb = *e.body;
            btRigidBody& b = *rb._body;
            if (!SamePose(pos, rot, e.writtenPos, e.writtenRot)) {
                b.setWorldTransform(Pose(pos, rot));
                b.setInterpolationWorldTransform(Pose(pos, rot));
            }
            b.setGravity(rb._useGravity ? ToBt(Physics::Gravity()) : btVector3(0, 0, 0));
            b.setDamping(rb._drag, rb._angularDrag);
            b.setFriction(rb._friction);
            glm::vec3 factor(rb._freezeRotation.x ? 0.0f : 1.0f, rb._freezeRotation.y ? 0.0f : 1.0f,
                             rb._freezeRotation.z ? 0.0f : 1.0f);
            b.setAngularFactor(ToBt(factor));
            if (glm::any(glm::notEqual(rb._force, glm::vec3(0.0f)))) b.applyCentralForce(ToBt(rb._force));
            if (glm::any(glm::notEqual(rb._impulse, glm::vec3(0.0f)))) b.applyCentralImpulse(ToBt(rb._impulse));
            rb._force = glm::vec3(0.0f);
            rb._impulse = glm::vec3(0.0f);
            b.activate(true);
            m.world.updateSingleAabb(e.object.get());
        }
    }

    // (2) One step.
    m.world.stepSimulation(dt, 0, dt);

    // (3) Dynamic bodies write back.
    for (Entry* ep : m.live) {
        Entry& e = *ep;
        if (!e.body || e.body->_isKinematic) continue;
        const btTransform& pose = e.body->_body->getWorldTransform();
        glm::vec3 pos = ToGlm(pose.getOrigin());
        glm::quat rot = ToGlm(pose.getRotation());
        e.body->GetTransform().SetPositionAndRotation(pos, rot);
        // Read back what the transform holds, so float round trips don't look like a teleport.
        e.writtenPos = e.body->GetTransform().Position();
        e.writtenRot = e.body->GetTransform().Rotation();
    }

    // (4) Pairs.
    m.now.clear();
    int manifolds = m.dispatcher.getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        btPersistentManifold* mf = m.dispatcher.getManifoldByIndexInternal(i);
        bool touching = false;
        for (int p = 0; p < mf->getNumContacts() && !touching; ++p)
            touching = mf->getContactPoint(p).getDistance() <= 0.001f;
        if (!touching) continue;
        auto* ea = static_cast<Entry*>(mf->getBody0()->getUserPointer());
        auto* eb = static_cast<Entry*>(mf->getBody1()->getUserPointer());
        if (!ea || !eb || ea->colliders.empty() || eb->colliders.empty()) continue;
        Collider* ca = ea->colliders.front();
        Collider* cb = eb->colliders.front();
        bool trigger = ea->trigger || eb->trigger;
        PairKey key{std::min(ca->Generation(), cb->Generation()), std::max(ca->Generation(), cb->Generation())};
        if (ca->Generation() > cb->Generation()) std::swap(ca, cb);
        // Sorted by key, one per key: the last manifold of a pair wins (as a map assignment would).
        PairValue value{Ref<Collider>(ca), Ref<Collider>(cb), trigger};
        auto at = std::lower_bound(m.now.begin(), m.now.end(), key, PairBefore);
        if (at != m.now.end() && !(key < at->first))
            at->second = std::move(value);
        else
            m.now.emplace(at, key, std::move(value));
    }
    std::swap(m.previous, m.pairs);
    m.pairs = m.now;
    // Trigger events reach a collider only from the layers it hears.
    auto raise = [](rx::Subject<Collider*> Collider::*event, const PairValue& v) {
        Collider* a = v.a.Get();
        Collider* b = v.b.Get();
        if (!a || !b) return;
        auto hears = [&](const Collider& to, const Collider& from) {
            return !v.trigger || to.HearsTriggersFrom(from.GetGameObject().Layer());
        };
        if (hears(*a, *b)) (a->*event).OnNext(b);
        if (Collider* a2 = v.a.Get(); a2 && v.b.Get() && hears(*v.b.Get(), *a2)) (v.b.Get()->*event).OnNext(a2);
    };
    // Both lists are sorted by key: one walk along the other tells which pairs are in both.
    size_t seen = 0;
    for (auto& [key, v] : m.now) {
        while (seen < m.previous.size() && m.previous[seen].first < key) ++seen;
        const bool existed = seen < m.previous.size() && !(key < m.previous[seen].first);
        if (v.trigger)
            raise(existed ? &Collider::OnTriggerStay : &Collider::OnTriggerEnter, v);
        else if (!existed)
            raise(&Collider::OnCollisionEnter, v);
    }
    seen = 0;
    for (auto& [key, v] : m.previous) {
        while (seen < m.now.size() && m.now[seen].first < key) ++seen;
        if (seen < m.now.size() && !(key < m.now[seen].first)) continue;
        raise(v.trigger ? &Collider::OnTriggerExit : &Collider::OnCollisionExit, v);
    }
}

namespace {
struct RayCallback : btCollisionWorld::ClosestRayResultCallback {
    RayCallback(const btVector3& from, const btVector3& to, bool triggers)
        : ClosestRayResultCallback(from, to), hitTriggers(triggers) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        if (!(proxy->m_collisionFilterGroup & m_collisionFilterMask)) return false;
        auto* object = static_cast<btCollisionObject*>(proxy->m_clientObject);
        if (!hitTriggers && (object->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE)) return false;
        return true;
    }
    bool hitTriggers;
};
}  // namespace

std::optional<RaycastHit> PhysicsWorld::Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                                                uint32_t layerMask, bool hitTriggers) {
    float length = glm::length(direction);
    if (length <= 0.0f || maxDistance <= 0.0f) return std::nullopt;
    glm::vec3 dir = direction / length;
    btVector3 from = ToBt(origin);
    btVector3 to = ToBt(origin + dir * maxDistance);
    RayCallback cb(from, to, hitTriggers);
    cb.m_collisionFilterGroup = -1;
    cb.m_collisionFilterMask = static_cast<int>(layerMask);
    _impl->world.rayTest(from, to, cb);
    if (!cb.hasHit()) return std::nullopt;
    auto* e = static_cast<Entry*>(cb.m_collisionObject->getUserPointer());
    RaycastHit hit;
    hit.collider = (e && !e->colliders.empty()) ? e->colliders.front() : nullptr;
    hit.point = ToGlm(cb.m_hitPointWorld);
    hit.normal = ToGlm(cb.m_hitNormalWorld);
    hit.distance = cb.m_closestHitFraction * maxDistance;
    return hit;
}

}  // namespace engine
