#pragma once
// Base of every behaviour attached to a GameObject. The GameObject owns its components; the
// Application calls the lifecycle virtuals below in the frame order documented in Application.h.
//
// Lifecycle (per component):
// - Awake: once, when its GameObject is first active in the hierarchy (at AddComponent if it
//   already is; objects of a scene being loaded wake when the load completes). Enabled or not.
// - OnEnable / OnDisable: each time "active in hierarchy and enabled" turns on / off. OnEnable
//   follows Awake directly; OnDisable also runs before OnDestroy.
// - Start: once, before the first FixedUpdate or Update it would receive, only while enabled.
// - FixedUpdate (per fixed step), Update, LateUpdate: each frame while active and enabled.
// - OnDestroy: at the end of the frame Destroy() was called (only if Awake ran).
// A component added during a stage receives that stage's callback from the next frame on.
// The base FixedUpdate / Update / LateUpdate do nothing and tell the manager so: it stops calling
// that callback on the component (an override must not call the base one).

#include "engine/core/Ref.h"
#include "engine/core/RefTarget.h"

namespace engine {

class Application;
class GameObject;
class Routine;
class RoutineHandle;
class Scene;
class Transform;

class Component : public RefTarget {
public:
    Component() = default;
    ~Component() override;

    GameObject& GetGameObject() const { return *_gameObject; }
    Transform& GetTransform() const;
    Scene& GetScene() const;
    Application& GetApplication() const;

    // Enabling / disabling (Transform is always enabled).
    bool IsEnabled() const { return _enabled; }
    void SetEnabled(bool enabled);
    bool IsActiveAndEnabled() const;

    // Deferred: the component goes at the end of this frame. Transform cannot be destroyed alone.
    void Destroy();
    bool IsPendingDestroy() const { return _pendingDestroy; }
    bool HaltsRoutines() const override;

    // Starts a routine owned by this component (runs at once until its first wait). It stops as
    // soon as a destroy of this component or its GameObject is asked, or the object leaves the
    // active hierarchy.
    RoutineHandle StartRoutine(Routine routine);

protected:
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate();
    virtual void Update();
    virtual void LateUpdate();
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

private:
    friend class GameObject;
    friend class SceneManager;
    friend class Application;

    // Driven by GameObject / Application; keep the flags below in step with the callbacks.
    void RunAwakeAndEnable();
    void RunEnable();
    void RunDisable();
    void RunStart();
    void RunDestroy();

    GameObject* _gameObject = nullptr;
    bool _enabled = true;
    bool _awoken = false;
    bool _enabledCalled = false;  // OnEnable ran and OnDisable has not
    bool _started = false;
    bool _pendingDestroy = false;
    bool _destroyed = false;
    bool _wantsStart = false;        // queued in the manager's start list
    unsigned char _noCallbacks = 0;  // bits of the per-frame callbacks this class leaves to the base
    unsigned char _listed = 0;       // bits of the manager's callback lists that hold it (or will)
    unsigned long long _order = 0;   // registration order: the callbacks' call order
};

}  // namespace engine
