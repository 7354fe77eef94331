#pragma once
// The recording aid for capturing footage. Bound in the platform scene; it does nothing yet.

#include "engine/di/Interfaces.h"
#include "game/devtools/IRecordUtils.h"

namespace game {

class RecordUtils final : public IRecordUtils {
public:
    using Interfaces = engine::di::Interfaces<IRecordUtils>;

    void ToggleAutoUpgrades() override {}
    void UpgradeSawCount() override {}
};

}  // namespace game
