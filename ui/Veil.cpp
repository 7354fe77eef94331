#include "ui/Veil.h"

#include "core/startup/IScenesManager.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/di/Resolver.h"
#include "engine/ui/UiLayer.h"
#include "engine/ui/UiSystem.h"

#include <imgui.h>

#include <cmath>

namespace game {

namespace {
constexpr float kTwoPi = 6.28318530718f;
}

void Veil::Inject(engine::di::Resolver& resolver) {
    SetScenesManager(resolver.Resolve<IScenesManager>());
}

void Veil::SetScenesManager(std::shared_ptr<IScenesManager> scenes) {
    _subscriptions.Clear();
    _scenes = std::move(scenes);
    if (_scenes) _subscriptions.Add(_scenes->SceneLoadProgress().Subscribe([this](float value) { _fill = value; }));
}

void Veil::Awake() {
    Show(true);
    _spinning = true;
}

void Veil::Show(bool shown) {
    _shown = shown;
    if (!shown) {
        _cover.Remove();
        return;
    }
    if (_cover.IsAttached()) return;
    if (auto* system = engine::ui::UiSystem::Of(GetApplication())) _cover = system->Cover();
}

void Veil::OnEnable() {
    if (_ui) _draw = _ui->AddDrawCallback([this] { Draw(); });
}

void Veil::OnDisable() {
    _draw.Remove();  // not drawn while disabled; OnEnable plugs it back in
}

void Veil::DoVeil(std::function<void()> action) {
    Show(true);
    if (action) action();
    _spinning = true;
}

void Veil::DoUnveil() {
    _spinning = false;
    Show(false);
}

void Veil::Update() {
    if (!_spinning || _rotationDuration <= 0.0f) return;
    _angle = std::fmod(_angle + kTwoPi * GetApplication().GetTime().UnscaledDeltaTime() / _rotationDuration, kTwoPi);
}

void Veil::OnDestroy() {
    _cover.Remove();
    _subscriptions.Dispose();
}

void Veil::Draw() const {
    if (!_shown) return;
    const ImGuiViewport* viewport = ImGui::GetMainViewport();
    ImDrawList* list = ImGui::GetForegroundDrawList();
    const ImVec2 min = viewport->Pos;
    const ImVec2 size = viewport->Size;
    list->AddRectFilled(min, ImVec2(min.x + size.x, min.y + size.y), IM_COL32(62, 128, 58, 255));

    // Spinner: a ring with a bright arc that turns.
    const ImVec2 centre(min.x + size.x * 0.5f, min.y + size.y * 0.45f);
    const float radius = size.x * 0.08f;
    list->AddCircle(centre, radius, IM_COL32(255, 255, 255, 60), 48, radius * 0.2f);
    list->PathArcTo(centre, radius, _angle, _angle + kTwoPi * 0.3f, 24);
    list->PathStroke(IM_COL32(255, 250, 225, 255), 0, radius * 0.2f);

    ImFont* font = ImGui::GetFont();
    const char* title = "Mowland";
    const float titleSize = size.x * 0.12f;
    const ImVec2 titleExtent = font->CalcTextSizeA(titleSize, 1e9f, 0.0f, title);
    list->AddText(font, titleSize, ImVec2(centre.x - titleExtent.x * 0.5f, min.y + size.y * 0.2f),
                  IM_COL32(255, 250, 225, 255), title);

    // Progress bar under it.
    const float barWidth = size.x * 0.6f;
    const float barHeight = size.y * 0.02f;
    const ImVec2 barMin(centre.x - barWidth * 0.5f, centre.y + radius * 2.0f);
    const ImVec2 barMax(barMin.x + barWidth, barMin.y + barHeight);
    const float fill = _fill < 0.0f ? 0.0f : (_fill > 1.0f ? 1.0f : _fill);
    list->AddRectFilled(barMin, barMax, IM_COL32(30, 70, 30, 255), barHeight * 0.5f);
    if (fill > 0.0f)
        list->AddRectFilled(barMin, ImVec2(barMin.x + barWidth * fill, barMax.y), IM_COL32(250, 220, 90, 255),
                            barHeight * 0.5f);
}

}  // namespace game
