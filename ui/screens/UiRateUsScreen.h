#pragma once
// The rate-us popup (assets/ui/rate_us.json): five stars to rate with and "Not now". It stands in
// for the SDK's rate-us popup: a star is a rating (Rated, then hidden), "Not now" just hides it.

#include "engine/rx/CompositeDisposable.h"
#include "engine/rx/Subject.h"
#include "ui/screens/UiScreen.h"
#include "ui/widgets/UiLayout.h"

#include <vector>

namespace engine {
class Scene;
namespace ui {
class Button;
}
}  // namespace engine

namespace game {

// What the popup is configured with: the remote "rateus_show_lvl" and "rateus_use_native".
struct RateUsConfig {
    int startLevel = 0;
    bool showNative = false;
    bool IsEnabled() const { return startLevel > 0; }
};

class IUiRateUsScreen {
public:
    virtual ~IUiRateUsScreen() = default;
    // The stars given, 1 to 5.
    virtual engine::rx::Observable<int> Rated() const = 0;
    virtual void Setup(const RateUsConfig& config) = 0;
};

class UiRateUsScreen final : public UiScreen, public IUiRateUsScreen {
public:
    static constexpr int kStars = 5;
    static UiViewSchema Schema();
    struct Parts {
        std::vector<engine::ui::Button*> stars;
        engine::ui::Button* later = nullptr;
    };
    explicit UiRateUsScreen(Parts parts);
    static UiRateUsScreen* Build(engine::Scene& scene);

    engine::rx::Observable<int> Rated() const override { return _rated.AsObservable(); }
    void Setup(const RateUsConfig& config) override { _config = config; }
    const Parts& GetParts() const { return _parts; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    Parts _parts;
    RateUsConfig _config;
    engine::rx::Subject<int> _rated;
    engine::rx::CompositeDisposable _listening;
};

}  // namespace game
