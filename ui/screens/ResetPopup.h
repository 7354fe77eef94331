#pragma once
// The reset popup (assets/ui/reset_popup.json): one or more confirmations, each with its own
// text, before the game moves on to the next world. Each showing starts from the first text.

#include "engine/rx/CompositeDisposable.h"
#include "engine/rx/Subject.h"
#include "ui/screens/UiScreen.h"
#include "ui/widgets/UiLayout.h"

#include <string>
#include <vector>

namespace engine {
class Scene;
namespace ui {
class Button;
class Text;
}  // namespace ui
}  // namespace engine

namespace game {

class IResetPopup {
public:
    virtual ~IResetPopup() = default;
    virtual engine::rx::Observable<engine::rx::Unit> AllStagesConfirmed() const = 0;
};

class ResetPopup final : public UiScreen, public IResetPopup {
public:
    static UiViewSchema Schema();
    struct Parts {
        engine::ui::Text* stage = nullptr;
        engine::ui::Button* confirm = nullptr;
        engine::ui::Button* close = nullptr;
    };
    // Designer texts, at least one.
    std::vector<std::string> stagesText = {"Start the next world?", "Every island of this world starts over. Sure?",
                                           "Last chance: off to the next world?"};

    explicit ResetPopup(Parts parts);
    static ResetPopup* Build(engine::Scene& scene);

    engine::rx::Observable<engine::rx::Unit> AllStagesConfirmed() const override { return _confirmed.AsObservable(); }
    const Parts& GetParts() const { return _parts; }
    int Stage() const { return _stage; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void Confirm();

    Parts _parts;
    int _stage = 0;
    engine::rx::Subject<engine::rx::Unit> _confirmed;
    engine::rx::CompositeDisposable _listening;
    engine::rx::CompositeDisposable _closeListening;
};

}  // namespace game
