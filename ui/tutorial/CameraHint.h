#pragma once
// A fly-over of a tutorial camera, run once for the life of the component: after its delay the
// building screen closes, the camera takes over (priority 100) and the joystick hides; after its
// hold time the camera is let go and blends back; after the blend the joystick shows again and
// the completion is announced with the hint's type.

#include "engine/di/IInjectable.h"
#include "ui/tutorial/TutorialHintBase.h"

#include <memory>

namespace engine {
class VirtualCamera;
}

namespace game {

class Buildings;
class GameEvents;
class IJoystickController;
struct TutorialConfig;

class CameraHint final : public TutorialHintBase, public engine::di::IInjectable {
public:
    static constexpr int ActivePriority = 100;

    struct Sources {
        std::shared_ptr<Buildings> buildings;
        std::shared_ptr<IJoystickController> joystick;
        std::shared_ptr<const TutorialConfig> config;
        std::shared_ptr<GameEvents> events;
    };

    CameraHint(ETutorialHint type, engine::VirtualCamera* camera);

    void Inject(engine::di::Resolver& resolver) override;
    void Construct(Sources sources) { _sources = std::move(sources); }

    void SetActive(bool on) override;

    bool HasRun() const { return _hasRun; }
    bool IsRunning() const { return _scheduled; }
    // Advances the run's timers (Update does it with the frame time).
    void Step(float dt);

protected:
    void Update() override;

private:
    void Activate();

    engine::VirtualCamera* _camera;
    Sources _sources;
    bool _hasRun = false;
    bool _scheduled = false;
    bool _released = false;
    float _elapsed = 0.0f;
    float _delay = 0.0f;
    float _duration = 0.0f;
    float _transition = 0.0f;
};

}  // namespace game
