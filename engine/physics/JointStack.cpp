/*
 * Simulates a stack of spring-jointed bodies in its own Bullet world, carried by a kinematic base.
 * SetBasePose writes the base's motion state, Step lets Bullet read it and move the layers, and
 * LayerPosition and LayerRotation read the result. Activate keeps a layer's flag in line with
 * whether its body and joint are in the world. Methods that take an index need one from 0 to
 * LayerCount() - 1.
 */
#include "engine/physics/JointStack.h"

#include "engine/physics/BulletAllocator.h"

#include <BulletDynamics/ConstraintSolver/btGeneric6DofSpring2Constraint.h>
#include <btBulletDynamicsCommon.h>

namespace engine {

namespace {

btVector3 Bt(const glm::vec3& v) {
    return {v.x, v.y, v.z};
}
btQuaternion Bt(const glm::quat& q) {
    return {q.x, q.y, q.z, q.w};
}
glm::vec3 Glm(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
glm::quat Glm(const btQuaternion& q) {
    return {q.w(), q.x(), q.y(), q.z()};
}

}  // namespace

// Member order matters: the world points at the four members before it, and the base is destroyed
// first, while its shape and motion state still exist.
struct JointStack::Impl {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    btBoxShape baseShape{btVector3(0.05f, 0.05f, 0.05f)};
    btDefaultMotionState baseMotion;
    std::unique_ptr<btRigidBody> base;
};

// The joint comes last so that it is destroyed before the body it refers to.
struct JointStack::Layer {
    std::unique_ptr<btBoxShape> shape;
    std::unique_ptr<btDefaultMotionState> motion;
    std::unique_ptr<btRigidBody> body;
    std::unique_ptr<btGeneric6DofSpring2Constraint> joint;
    float height = 0.0f;
    bool active = true;
};

JointStack::JointStack(JointLayerSettings settings) : _impl(std::make_unique<Impl>()), _settings(settings) {
    InstallBulletAllocator();
    _impl->world.setGravity(btVector3(0, -9.81f, 0));
    btRigidBody::btRigidBodyConstructionInfo info(0.0f, &_impl->baseMotion, &_impl->baseShape);
    _impl->base = std::make_unique<btRigidBody>(info);
    _impl->base->setCollisionFlags(_impl->base->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
    _impl->base->setActivationState(DISABLE_DEACTIVATION);
    // Group and mask 0: the tower touches nothing, not even itself.
    _impl->world.addRigidBody(_impl->base.get(), 0, 0);
}

JointStack::~JointStack() {
    // The layers and the base are destroyed before the world, so they must leave it here; inactive
    // layers are already out.
    for (auto it = _layers.rbegin(); it != _layers.rend(); ++it) Activate(**it, false);
    _impl->world.removeRigidBody(_impl->base.get());
}

void JointStack::SetBasePose(const glm::vec3& position, const glm::quat& rotation) {
    btTransform t(Bt(rotation), Bt(position));
    _impl->baseMotion.setWorldTransform(t);
    // With no layers yet the body takes the pose at once, so a first AddLayer aligns to this
    // rotation without waiting for a step.
    if (_layers.empty()) _impl->base->setWorldTransform(t);
}

glm::vec3 JointStack::BasePosition() const {
    btTransform t;
    _impl->baseMotion.getWorldTransform(t);
    return Glm(t.getOrigin());
}

float JointStack::Height() const {
    float h = 0.0f;
    for (const auto& l : _layers)
        if (l->active) h += l->height;
    return h;
}

int JointStack::AddLayer(float height) {
    auto layer = std::make_unique<Layer>();
    layer->shape = std::make_unique<btBoxShape>(Bt(_settings.size * 0.5f));
    btTransform baseT;
    _impl->baseMotion.getWorldTransform(baseT);
    // The new layer is not in the list yet, so two active layers of 0.2 start it 0.4 up, along
    // world y even when the base is tilted.
    btTransform start(baseT.getRotation(), baseT.getOrigin() + btVector3(0, Height(), 0));
    layer->motion = std::make_unique<btDefaultMotionState>(start);
    const btVector3 inertia(_settings.angularInertia, _settings.angularInertia, _settings.angularInertia);
    btRigidBody::btRigidBodyConstructionInfo info(_settings.mass, layer->motion.get(), layer->shape.get(), inertia);
    layer->body = std::make_unique<btRigidBody>(info);
    layer->body->setActivationState(DISABLE_DEACTIVATION);

    btRigidBody& lower = _layers.empty() ? *_impl->base : *_layers.back()->body;
    btTransform inLower;
    inLower.setIdentity();
    btTransform inLayer;
    inLayer.setIdentity();
    layer->joint = std::make_unique<btGeneric6DofSpring2Constraint>(lower, *layer->body, inLower, inLayer);
    auto& j = *layer->joint;
    // x and z slide on springs, y stays at the anchor; all three turns spring back.
    j.setLinearLowerLimit(btVector3(1, 0, 1));
    // A lower limit above the upper one frees an axis; equal limits lock it.
    j.setLinearUpperLimit(btVector3(-1, 0, -1));
    j.setAngularLowerLimit(btVector3(1, 1, 1));
    j.setAngularUpperLimit(btVector3(-1, -1, -1));
    for (int axis : {0, 2, 3, 4, 5}) j.enableSpring(axis, true);
    layer->height = 0.0f;
    _layers.push_back(std::move(layer));
    const int index = LayerCount() - 1;
    SetDrivePositionSpring(index, _settings.positionSpring);
    SetSlerpDrivePositionSpring(index, _settings.slerpSpring);
    // A Layer is born with the flag set, and Activate returns when nothing changes; clearing it
    // makes the next call really add the body and joint.
    _layers[index]->active = false;
    Activate(*_layers[index], true);
    ResetRotation(index);
    SetConnectedAncorY(index, height);
    return index;
}

void JointStack::Activate(Layer& layer, bool active) {
    if (layer.active == active) return;
    layer.active = active;
    if (active) {
        _impl->world.addRigidBody(layer.body.get(), 0, 0);
        _impl->world.addConstraint(layer.joint.get(), true);
    } else {
        _impl->world.removeConstraint(layer.joint.get());
        _impl->world.removeRigidBody(layer.body.get());
    }
}

void JointStack::SetConnectedAncorY(int index, float value) {
    Layer& l = *_layers[index];
    l.height = value;
    btTransform a = l.joint->getFrameOffsetA();
    a.setOrigin(btVector3(0, value, 0));
    // Frame A is in the lower body's space, so the anchor leans with that body.
    l.joint->setFrames(a, l.joint->getFrameOffsetB());
    l.body->activate(true);
}

float JointStack::LayerHeight(int index) const {
    return _layers[index]->height;
}

void JointStack::SetDrivePositionSpring(int index, float value) {
    auto& j = *_layers[index]->joint;
    for (int axis : {0, 2}) {
        j.setStiffness(axis, value);
        j.setDamping(axis, _settings.positionDamper);
    }
}

void JointStack::SetSlerpDrivePositionSpring(int index, float value) {
    auto& j = *_layers[index]->joint;
    for (int axis : {3, 4, 5}) {
        j.setStiffness(axis, value);
        j.setDamping(axis, _settings.slerpDamper);
    }
}

// The joint takes its current angles as the rest pose, so the body is briefly turned to match the
// lower one, measured, and turned back. A layer tilted by 20 degrees keeps the tilt, and the
// springs then pull it straight.
void JointStack::ResetRotation(int index) {
    Layer& l = *_layers[index];
    btTransform t = l.body->getWorldTransform();
    const btQuaternion remembered = t.getRotation();
    const btRigidBody& lower = l.joint->getRigidBodyA();
    t.setRotation(lower.getWorldTransform().getRotation());
    l.body->setWorldTransform(t);
    l.joint->calculateTransforms();
    for (int axis : {3, 4, 5}) l.joint->setEquilibriumPoint(axis);
    t.setRotation(remembered);
    l.body->setWorldTransform(t);
    // Refreshes the joint's angles, which still describe the aligned pose.
    l.joint->calculateTransforms();
}

void JointStack::PlaceOnLower(int index) {
    Layer& l = *_layers[index];
    const btTransform lower = l.joint->getRigidBodyA().getWorldTransform();
    btTransform t = lower * l.joint->getFrameOffsetA();
    l.body->setWorldTransform(t);
    l.motion->setWorldTransform(t);
    // Drops the velocity left from before the layer was switched off.
    l.body->setLinearVelocity(btVector3(0, 0, 0));
    l.body->setAngularVelocity(btVector3(0, 0, 0));
}

void JointStack::SetActiveLayers(int count) {
    // Runs upwards because each layer is placed on the one below: going from 1 to 3, layer 1 must
    // be in place before layer 2.
    for (int i = 0; i < LayerCount(); ++i) {
        const bool active = i < count;
        if (active && !_layers[i]->active) {
            Activate(*_layers[i], true);
            PlaceOnLower(i);
            ResetRotation(i);
        } else if (!active) {
            Activate(*_layers[i], false);
        }
    }
}

bool JointStack::IsActive(int index) const {
    return _layers[index]->active;
}

glm::vec3 JointStack::LayerPosition(int index) const {
    return Glm(_layers[index]->body->getWorldTransform().getOrigin());
}

glm::quat JointStack::LayerRotation(int index) const {
    return Glm(_layers[index]->body->getWorldTransform().getRotation());
}

void JointStack::Step(float dt) {
    if (dt <= 0.0f) return;
    // Runs at most 4 substeps of 1/120 s: a dt of 1/60 takes about 2, while time beyond 4 substeps
    // is dropped, so the tower slows down on long frames.
    _impl->world.stepSimulation(dt, 4, 1.0f / 120.0f);
}

}  // namespace engine
