#pragma once
// Keeps the tutorial rules' wishes. The scenes hold no hint yet, so a refresh shows nothing.

#include "engine/di/IInitializable.h"
#include "engine/di/Interfaces.h"
#include "ui/tutorial/ITutorialHintsController.h"

#include <map>

namespace game {

class TutorialHintsController final : public ITutorialHintsController, public engine::di::IInitializable {
public:
    using Interfaces = engine::di::Interfaces<ITutorialHintsController, engine::di::IInitializable>;

    void Initialize() override { RefreshHints(); }

    bool IsActive(ETutorialHint hint) const override {
        auto it = _wishes.find(hint);
        return it != _wishes.end() && it->second;
    }
    void SetActive(ETutorialHint hint, bool on) override {
        SetActiveDontRefresh(hint, on);
        RefreshHints();
    }
    void SetActiveDontRefresh(ETutorialHint hint, bool on) override { _wishes[hint] = on; }
    void RefreshHints() override {}

private:
    std::map<ETutorialHint, bool> _wishes;
};

}  // namespace game
