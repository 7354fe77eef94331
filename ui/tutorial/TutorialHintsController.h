#pragma once
// Keeps the tutorial rules' wishes and shows, of the wished hints, those of the first priority
// group that holds one. Hints no group lists are left as they are.

#include "engine/di/IInitializable.h"
#include "engine/di/Interfaces.h"
#include "ui/tutorial/ITutorialHint.h"
#include "ui/tutorial/ITutorialHintsController.h"

#include <map>
#include <memory>
#include <vector>

namespace engine::di {
class Resolver;
}

namespace game {

class TutorialHintsController final : public ITutorialHintsController, public engine::di::IInitializable {
public:
    using Interfaces = engine::di::Interfaces<ITutorialHintsController, engine::di::IInitializable>;
    using Priorities = std::vector<std::vector<ETutorialHint>>;

    // The priorities of the tutorial record and the hint components of this scene and its parents.
    explicit TutorialHintsController(engine::di::Resolver& resolver);
    TutorialHintsController(Priorities priorities, std::vector<std::shared_ptr<ITutorialHint>> hints);

    void Initialize() override { RefreshHints(); }

    bool IsActive(ETutorialHint hint) const override;
    void SetActive(ETutorialHint hint, bool on) override;
    void SetActiveDontRefresh(ETutorialHint hint, bool on) override { _wishes[hint] = on; }
    void RefreshHints() override;

private:
    Priorities _priorities;
    std::vector<std::shared_ptr<ITutorialHint>> _hints;
    std::map<ETutorialHint, bool> _wishes;
};

}  // namespace game
