#pragma once
// The no-connection popup (assets/ui/no_internet.json): it covers the game while offline, with a
// retry button, or the connecting message while a try runs.

#include "engine/rx/Subject.h"
#include "ui/screens/UiScreen.h"
#include "ui/widgets/UiLayout.h"

namespace engine {
class Scene;
class GameObject;
namespace ui {
class Button;
}
}  // namespace engine

namespace game {

class IUiNoInternetScreen {
public:
    virtual ~IUiNoInternetScreen() = default;
    virtual engine::rx::Observable<engine::rx::Unit> OnReconnect() const = 0;
    // Connecting: the message shows and the button hides; otherwise the reverse.
    virtual void SetConnectionState(bool connecting) = 0;
};

class UiNoInternetScreen final : public UiScreen, public IUiNoInternetScreen {
public:
    static UiViewSchema Schema();
    struct Parts {
        engine::ui::Button* reconnect = nullptr;
        engine::GameObject* connecting = nullptr;
    };
    explicit UiNoInternetScreen(Parts parts);
    static UiNoInternetScreen* Build(engine::Scene& scene);

    engine::rx::Observable<engine::rx::Unit> OnReconnect() const override;
    void SetConnectionState(bool connecting) override;
    const Parts& GetParts() const { return _parts; }

private:
    Parts _parts;
};

}  // namespace game
