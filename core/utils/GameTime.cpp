/*
 * The three defaults look up the current Application on every call, so a clock read before one
 * exists gives 0 and later reads pick it up without any set-up.
 */
#include "core/utils/GameTime.h"

#include "engine/core/Application.h"

namespace game {

std::function<double()> GameTime::Time = [] {
    engine::Application* app = engine::Application::Current();
    return app ? app->GetTime().ScaledTime() : 0.0;
};

std::function<double()> GameTime::UnscaledTime = [] {
    engine::Application* app = engine::Application::Current();
    return app ? app->GetTime().UnscaledTime() : 0.0;
};

std::function<float()> GameTime::DeltaTime = [] {
    engine::Application* app = engine::Application::Current();
    return app ? app->GetTime().DeltaTime() : 0.0f;
};

}  // namespace game
