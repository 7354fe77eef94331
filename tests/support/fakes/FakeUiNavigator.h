#pragma once
// A navigator that only keeps the current screen: Open sets it, every open is listed.

#include "ui/IUiNavigator.h"

#include "engine/rx/ReactiveProperty.h"

#include <vector>

namespace game::testing {

class FakeUiNavigator final : public IUiNavigator {
public:
    const engine::rx::ReadOnlyReactiveProperty<EScreen>& Screen() const override { return screen; }
    void Open(EScreen s) override {
        opened.push_back(s);
        screen.SetValue(s);
    }
    engine::rx::ReactiveProperty<EScreen> screen{EScreen::None};
    std::vector<EScreen> opened;
};

}  // namespace game::testing
