#pragma once
// A world-map tile's view: the island number, the unlocked and locked images, the you-are-here
// mark, the stars over their background, and the travel button. A tile built without its
// widgets (a test's bare tile) only keeps what it was told.

#include "engine/core/Component.h"
#include "engine/di/Interfaces.h"
#include "engine/rx/CompositeDisposable.h"
#include "engine/rx/Subject.h"
#include "ui/map/IMapIslandView.h"

#include <vector>

namespace engine {
class GameObject;
}
namespace engine::ui {
class Button;
class Text;
}  // namespace engine::ui

namespace game {

class MapIslandView final : public engine::Component, public IMapIslandView {
public:
    using Interfaces = engine::di::Interfaces<IMapIslandView>;

    struct Parts {
        engine::ui::Text* number = nullptr;
        engine::GameObject* unlocked = nullptr;
        engine::GameObject* locked = nullptr;
        engine::GameObject* youAreHere = nullptr;
        engine::GameObject* starsBackground = nullptr;
        std::vector<engine::GameObject*> stars;  // in order
        engine::ui::Button* travel = nullptr;
        engine::ui::RectTransform* anchor = nullptr;
    };

    MapIslandView() = default;
    explicit MapIslandView(Parts parts) : _parts(std::move(parts)) {}

    engine::rx::Observable<engine::rx::Unit> OnTravel() const override { return _onTravel.AsObservable(); }
    engine::ui::RectTransform* Ancor() const override { return _parts.anchor; }
    void SetIslandNumber(int number) override;
    void SetActive_UnlockedImage(bool on) override;
    void SetActive_LockedImage(bool on) override;
    void SetActive_Stars(bool on) override;
    void SetActive_YouAreHere(bool on) override;
    void SetStars(int count) override;

    // The travel button's press (scripted runs and tests press it here).
    void PressTravel() { _onTravel.OnNext(engine::rx::Unit{}); }

    int IslandNumber() const { return _number; }
    int Stars() const { return _stars; }
    bool UnlockedImage() const { return _unlocked; }
    bool LockedImage() const { return _locked; }
    bool YouAreHere() const { return _here; }
    const Parts& GetParts() const { return _parts; }

protected:
    void Awake() override;
    void OnDestroy() override { _wiring.Dispose(); }

private:
    Parts _parts;
    int _number = 0;
    int _stars = 0;
    bool _unlocked = false;
    bool _locked = false;
    bool _here = false;
    engine::rx::Subject<engine::rx::Unit> _onTravel;
    engine::rx::CompositeDisposable _wiring;
};

}  // namespace game
