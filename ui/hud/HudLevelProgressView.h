#pragma once
// The island's progress bar under the wallets (assets/ui/hud_progress.json): its fill, three
// stars along it (each a lit star over its reward look) and the "next island" banner that fades
// in and out when the first star unlocks the next island.

#include "engine/core/Component.h"
#include "engine/di/Interfaces.h"
#include "ui/hud/IHudLevelProgressView.h"
#include "ui/widgets/UiLayout.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {
class Scene;
class GameObject;
namespace tween {
class Sequence;
}
namespace ui {
class CanvasGroup;
class Image;
class Text;
}  // namespace ui
}  // namespace engine

namespace game {

// The banner: a canvas group raised to full, held, and lowered, eased as one with sine-in.
class UiNextLevelEffect {
public:
    std::string nextLevelText = "Next island unlocked!";
    std::string nextWorldText = "A new world awaits!";
    float showDuration = 0.35f;
    float visibleDuration = 1.6f;
    float hideDuration = 0.45f;

    UiNextLevelEffect(engine::ui::CanvasGroup* block, engine::ui::Text* text) : _block(block), _text(text) {}
    ~UiNextLevelEffect();
    void Play(bool isNextWorld);
    bool IsPlaying() const;

private:
    engine::ui::CanvasGroup* _block;
    engine::ui::Text* _text;
    std::shared_ptr<engine::tween::Sequence> _tween;
};

class HudLevelProgressView final : public engine::Component, public IHudLevelProgressView {
public:
    using Interfaces = engine::di::Interfaces<IHudLevelProgressView>;

    static constexpr int kStars = 3;
    static UiViewSchema Schema();

    struct LevelProgressStar {
        engine::GameObject* ActiveStar = nullptr;
        engine::GameObject* Reward = nullptr;
    };
    struct Parts {
        engine::ui::Image* progress = nullptr;
        std::vector<LevelProgressStar> stars;
        engine::GameObject* nextLevelBlock = nullptr;
        engine::ui::Text* nextLevelText = nullptr;
    };

    explicit HudLevelProgressView(Parts parts);
    static HudLevelProgressView* Build(engine::Scene& scene);

    void SetProgressRate(float value) override;
    void SetStarActive(int index) override;
    void PlayNextLevel(bool isNextWorld) override { _effect.Play(isNextWorld); }
    void ResetStars() override;

    const Parts& GetParts() const { return _parts; }
    const UiNextLevelEffect& Effect() const { return _effect; }

private:
    Parts _parts;
    UiNextLevelEffect _effect;
};

}  // namespace game
