#include "ui/JoystickView.h"

#include "engine/core/GameObject.h"
#include "engine/input/Joystick.h"
#include "engine/ui/UiLayer.h"

#include <imgui.h>
#include <glm/geometric.hpp>

namespace game {

void JoystickView::OnEnable() {
    if (_ui) _draw = _ui->AddDrawCallback([this] { Draw(); });
}

void JoystickView::OnDisable() {
    _draw.Remove();  // not drawn while disabled; OnEnable plugs it back in
}

void JoystickView::Draw() const {
    if (!_joystick.IsDragging() || !GetGameObject().ActiveInHierarchy()) return;
    ImDrawList* list = ImGui::GetForegroundDrawList();
    const float radius = _joystick.Radius();
    const ImVec2 origin(_joystick.Origin().x, _joystick.Origin().y);
    // The knob stays on the ring when the finger goes past it.
    glm::vec2 offset = _joystick.Handle() - _joystick.Origin();
    const float length = glm::length(offset);
    if (length > radius && length > 0.0f) offset *= radius / length;
    const ImVec2 handle(origin.x + offset.x, origin.y + offset.y);
    list->AddCircleFilled(origin, radius, IM_COL32(255, 255, 255, 40), 48);
    list->AddCircle(origin, radius, IM_COL32(255, 255, 255, 140), 48, 3.0f);
    list->AddCircleFilled(handle, radius * 0.42f, IM_COL32(255, 255, 255, 170), 32);
}

}  // namespace game
