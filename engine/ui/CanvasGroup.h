#pragma once
// Fades and locks a whole UI subtree at once: its alpha multiplies into every graphic below it,
// interactable false locks every control below it, and blocksRaycasts false lets the pointer
// through to whatever lies underneath. Groups nest (alphas multiply, any lock wins).

#include "engine/core/Component.h"

namespace engine {
class GameObject;
}

namespace engine::ui {

class CanvasGroup : public Component {
public:
    float Alpha() const { return _alpha; }
    void SetAlpha(float alpha);  // clamped to 0..1
    bool Interactable() const { return _interactable; }
    void SetInteractable(bool interactable) { _interactable = interactable; }
    bool BlocksRaycasts() const { return _blocksRaycasts; }
    void SetBlocksRaycasts(bool blocks) { _blocksRaycasts = blocks; }

    // What the enabled groups on this object and its parents allow.
    static bool AllowsInteraction(const GameObject& object);
    static bool AllowsRaycasts(const GameObject& object);
    static float GroupAlpha(const GameObject& object);

private:
    float _alpha = 1.0f;
    bool _interactable = true;
    bool _blocksRaycasts = true;
};

}  // namespace engine::ui
