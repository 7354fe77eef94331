#pragma once
// The tutorial rules' wishes for hints; the controller decides which wished hints are shown.

#include "core/config/ETutorialHint.h"

namespace game {

class ITutorialHintsController {
public:
    virtual ~ITutorialHintsController() = default;
    // The wish for the hint; false when never set.
    virtual bool IsActive(ETutorialHint hint) const = 0;
    // Stores the wish, then refreshes what is shown.
    virtual void SetActive(ETutorialHint hint, bool on) = 0;
    // Stores the wish only: for several changes followed by one RefreshHints.
    virtual void SetActiveDontRefresh(ETutorialHint hint, bool on) = 0;
    virtual void RefreshHints() = 0;
};

}  // namespace game
