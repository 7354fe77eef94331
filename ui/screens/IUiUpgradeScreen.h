#pragma once
// The upgrade screen as its controller drives it: tabs (partitions) chosen by menu buttons, the
// saw tab's cycle block with its stage text and next-cycle ad button, and the locked blocks of
// the truck and trolley tabs.

#include "core/config/EUpgradePartition.h"
#include "engine/rx/Observable.h"
#include "engine/rx/Unit.h"

namespace game {

class IUiScreen;

class IUiUpgradeScreen {
public:
    virtual ~IUiUpgradeScreen() = default;

    virtual engine::rx::Observable<engine::rx::Unit> OnNextCycle() const = 0;
    virtual engine::rx::Observable<EUpgradePartition> OnSelectPartition() const = 0;
    virtual void SetMaxState(bool state, EUpgradePartition partition) = 0;
    virtual void SetCycleStage(int value, EUpgradePartition partition) = 0;
    virtual void SetMaxCycleState(bool isActive, EUpgradePartition partition, bool isAdAvailable, bool isMax) = 0;
    virtual void SetTrolleyUpgradeState(bool state) = 0;
    virtual void SetTrukcUpgradeState(bool state) = 0;
    virtual void SelectPartition(EUpgradePartition partition) = 0;
    virtual void SetMenuActive(bool state, EUpgradePartition partition) = 0;

    // The screen itself, as the navigator shows and hides it.
    virtual IUiScreen& View() = 0;
};

class IUiFarmUpgradeScreen {
public:
    virtual ~IUiFarmUpgradeScreen() = default;

    virtual engine::rx::Observable<EUpgradePartition> OnSelectPartition() const = 0;
    virtual void SetMaxState(bool state, EUpgradePartition partition) = 0;
    virtual void SelectPartition(EUpgradePartition partition) = 0;

    virtual IUiScreen& View() = 0;
};

}  // namespace game
