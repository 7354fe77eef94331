/*
 * Brings the number of employees up to the EmployeeCount upgrade, at Start and after each purchase
 * of it. Inject wraps the platform factory in a plain function and passes it to Construct, which
 * must run before Start because Start needs the upgrade service.
 */
#include "farm/employees/EmployeeSpawner.h"

#include "core/config/EUpgrade.h"
#include "core/config/FarmConfig.h"
#include "core/upgrade/IGcUpgrade.h"
#include "engine/core/Transform.h"
#include "engine/di/Resolver.h"
#include "farm/employees/EmployeeFacade.h"

namespace game {

void EmployeeSpawner::Inject(engine::di::Resolver& r) {
    Factory factory;
    if (auto made = r.TryResolve<EmployeeFacade::Factory>())
        factory = [weak = std::weak_ptr<EmployeeFacade::Factory>(made)](glm::vec3 at) -> IEmployeeFacade* {
            auto f = weak.lock();
            return f ? f->Create(at).get() : nullptr;
        };
    Construct(std::move(factory), r.Resolve<IGcUpgrade>(), r.Resolve<FarmConfig>());
}

void EmployeeSpawner::Construct(Factory factory, std::shared_ptr<IGcUpgrade> upgrade,
                                std::shared_ptr<const FarmConfig> config) {
    _factory = std::move(factory);
    _upgrade = std::move(upgrade);
    _config = std::move(config);
}

void EmployeeSpawner::Start() {
    if (!_upgrade) return;
    SpawnUpTo(_upgrade->GetUpgradeValue(EUpgrade::EmployeeCount));
    _subscriptions.Add(_upgrade->OnBuyUpgrade().Subscribe([this](const std::pair<int, EUpgrade>& bought) {
        if (bought.second == EUpgrade::EmployeeCount) SpawnUpTo(_upgrade->GetUpgradeValue(EUpgrade::EmployeeCount));
    }));
}

void EmployeeSpawner::SpawnUpTo(int count) {
    // With 1 made, a count of 3 and an offset of (2, 0, 0), the new ones stand at +2 and +4. A
    // count no higher than _count makes none.
    while (_count < count) {
        const glm::vec3 offset = _config ? _config->SpawnOffset : glm::vec3(0.0f);
        Spawn(GetTransform().Position() + offset * static_cast<float>(_count));
        ++_count;
    }
}

void EmployeeSpawner::Spawn(glm::vec3 position) {
    if (_factory) _factory(position);
}

}  // namespace game
