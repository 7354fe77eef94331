/*
 * Replaces the farm's collaborators with in-memory doubles that a test drives from one side and
 * inspects from the other. Input goes in through public fields, subjects and reactive properties,
 * or helpers such as Fill, SetValue and Raise; the farm's calls come out as recorded lists and
 * counters. Methods with no bearing on that are empty or return a fixed value. The hero and the
 * unload view create game objects in the scene they are given, so that scene must outlive their
 * use.
 */
#pragma once
// Stand-ins for what the farm reads from the rest of the game: a hero with a trunk, the level
// flow, the wallet, the profile saver, the island hub, the upgrades and a recording building view.

#include "core/config/LevelGenConfig.h"
#include "core/controller/IGameController.h"
#include "core/level/IGcLevel.h"
#include "core/profile/IGameProfileManager.h"
#include "core/upgrade/IGcUpgrade.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/rx/ReactiveProperty.h"
#include "engine/rx/Subject.h"
#include "farm/buildings/IBuildingBase.h"
#include "farm/money/IUiGetRewardEffect.h"
#include "farm/unload/IUnloadBuildingView.h"
#include "hero/facade/IHeroFacade.h"
#include "world/hay/IHayPropBlocks.h"
#include "world/hub/IIslandProxy.h"

#include <deque>
#include <functional>
#include <map>
#include <vector>

namespace game::testing {

// The back of trunk is the next piece out, and resource mirrors its size for subscribers. Total
// reads resource, so editing trunk directly leaves the count stale; Fill and UnloadHay keep the
// two in step. Goods recorded by LoadGoodsVisual do not come back out of UnloadGoods, which draws
// on a separate list.
class TrunkHero final : public IHeroFacade {
public:
    explicit TrunkHero(engine::Scene& scene) : _object(scene.CreateGameObject("Hero")) {}

    engine::Transform& Transform() const override { return _object.GetTransform(); }
    int Total() const override { return resource.Value(); }
    void LoadHay(Hay&) override {}
    bool ForceCollectState() const override { return false; }
    float HayTriggerRadius() const override { return 1.0f; }
    const engine::rx::ReadOnlyReactiveProperty<int>& Resource() const override { return resource; }
    // Reports the piece through type and returns null in every case, so success has to be judged
    // by type. With two pieces, the calls set resource to 1, then 0; a third yields EGrass::None
    // and leaves the count at 0.
    Hay* UnloadHay(EGrass& type) override {
        type = trunk.empty() ? EGrass::None : trunk.back();
        if (!trunk.empty()) trunk.pop_back();
        resource.SetValue(static_cast<int>(trunk.size()));
        return nullptr;
    }
    glm::vec3 HayUnloadPos() const override { return {0, 2, 0}; }
    glm::vec3 MoneyBillboardsSpawnPos() const override { return {0, 3, 0}; }
    IFarmerBackpack* FarmerBackpack() const override {
        // A non-null marker for callers that merely test for a backpack. No object lives at that
        // address, so it must not be dereferenced.
        return hasBackpack ? reinterpret_cast<IFarmerBackpack*>(1) : nullptr;
    }
    void LoadGoodsVisual(Goods& goods) override { received.push_back(&goods); }
    Goods* UnloadGoods() override {
        if (backpack.empty()) return nullptr;
        Goods* last = backpack.back();
        backpack.pop_back();
        return last;
    }

    // Adds on top of what is already there, so the new pieces come out first. Count must not be
    // negative, because the cast to size_t would turn it into a huge number.
    void Fill(int count, EGrass type) {
        trunk.insert(trunk.end(), static_cast<std::size_t>(count), type);
        resource.SetValue(static_cast<int>(trunk.size()));
    }

    std::vector<EGrass> trunk;
    engine::rx::ReactiveProperty<int> resource{0};
    bool hasBackpack = false;
    std::vector<Goods*> received;
    std::vector<Goods*> backpack;

private:
    engine::GameObject& _object;
    char _tag[1] = {};
};

class FakeGcLevel final : public IGcLevel {
public:
    engine::rx::Observable<int> OnTravel() const override { return travel.AsObservable(); }
    engine::rx::Observable<engine::rx::Unit> OnLoadingComplete() const override { return loaded.AsObservable(); }
    void SetProgress(float) override {}

    engine::rx::Subject<int> travel;
    engine::rx::Subject<engine::rx::Unit> loaded;
};

class FakeGameController final : public IGameController {
public:
    // Presence of the key decides and the stored bool is not read, so a test has to erase the
    // entry to unlock the building.
    bool IsBuildingLocked(EBuilding type) const override { return locked.count(type) > 0; }
    bool IsBuildingLocked(EBuilding type, int& levelRequired) const override {
        levelRequired = 0;
        return IsBuildingLocked(type);
    }
    // Every credit is recorded, but saves goes up just for calls that did not ask to skip the
    // save. Crediting 5, then 7 with dontSave, leaves soft at 12, credits at {5, 7} and saves at
    // 1.
    void AddSoftCcy(int addon, bool dontSave = false) override {
        soft += addon;
        credits.push_back(addon);
        if (!dontSave) ++saves;
    }
    void AddHardCcy(int) override {}
    bool TrySpendHardCcy(int) override { return false; }
    bool TrySpendHardCcy(int, bool) override { return false; }
    bool TrySpendSoftCcy(int amount) override {
        // A negative amount is refused because subtracting it would raise the balance. A refusal
        // changes neither soft nor spends: with 10 in the wallet, 15 fails and the 10 stay. An
        // amount of 0 succeeds and is recorded.
        if (amount < 0 || soft < amount) return false;
        soft -= amount;
        spends.push_back(amount);
        return true;
    }
    void PurchaseSkin(ESkin) override {}
    void BorrowSkin(ESkin) override {}
    void ReturnSkin() override {}
    void SetUsedSkin(ESkin) override {}

    std::map<EBuilding, bool> locked;
    long long soft = 0;
    int saves = 0;
    std::vector<int> credits;
    std::vector<int> spends;
};

class FakeProfileManager final : public IGameProfileManager {
public:
    std::shared_ptr<GameProfile> GetGameProfile() const override { return nullptr; }
    // The conditional yields one of the two counters itself, not a copy, so the increment lands in
    // forced or throttled.
    void Save(bool forceInstant = false) override { (forceInstant ? forced : throttled)++; }
    void ResetProfile() override {}

    int forced = 0;
    int throttled = 0;
};

class FakeIsland final : public IIslandProxy {
public:
    engine::rx::ReactiveProperty<int> erasedTotal{0};
    engine::rx::Subject<ErasedTexel> erasedOne;
    game::LevelGenConfig level;
    bool hasLevel = true;

    const engine::rx::ReadOnlyReactiveProperty<int>& ErasedTotal() const override { return erasedTotal; }
    engine::rx::Observable<ErasedTexel> ErasedOne() const override { return erasedOne.AsObservable(); }
    // Clearing hasLevel gives an island without a level config. The pointer refers to the member,
    // so later SetValue calls show through it.
    const game::LevelGenConfig* LevelGenConfig() const override { return hasLevel ? &level : nullptr; }
    IGrassMap* GrassMap() const override { return nullptr; }
    ITrolleyBuilding* TrolleyBuilding() const override { return nullptr; }
    void AddBendCircleEraser(GrassEraserRef) override {}
    void RemoveBendCircleEraser(GrassEraserRef) override {}
    void AddCircleEraser(GrassEraserRef) override {}
    void RemoveCircleEraser(GrassEraserRef) override {}

    // Updates the first entry of that colour or appends a new one, so setting a colour to 2 and
    // then 3 leaves a single entry at 3.
    void SetValue(EGrass type, float value) {
        for (auto& g : level.Grass)
            if (g.Color == type) {
                g.HayValue = value;
                return;
            }
        LevelGrassData data;
        data.Color = type;
        data.HayValue = value;
        level.Grass.push_back(data);
    }
};

class FakePropBlocks final : public IHayPropBlocks {
public:
    void SetPropertyBlock(Hay&, EGrass) override {}
};

class FakeRewardEffect final : public IUiGetRewardEffect {
public:
    void TweenBillboard(int value, glm::vec3, glm::vec3) override { labels.push_back(value); }
    std::vector<int> labels;
};

class FakeBuildingBase final : public IBuildingBase {
public:
    explicit FakeBuildingBase(EBuilding type) : type(type) {}
    EBuilding Type() const override { return type; }
    engine::rx::ReactiveCommand<bool>& OnHeroInteract() override { return interact; }
    const engine::rx::ReadOnlyReactiveProperty<bool>& IsHeroInside() const override { return inside; }
    engine::rx::ReactiveCommand<>& OnBuildingViewUpdate() override { return viewUpdate; }
    const engine::rx::ReadOnlyReactiveProperty<bool>& IsUnlocked() const override { return unlocked; }
    void SetupBuildingBasement(bool) override {}
    void SetupBuildingMaterial(bool isLocked) override { materialLocked.push_back(isLocked); }

    EBuilding type;
    engine::rx::ReactiveCommand<bool> interact;
    engine::rx::ReactiveProperty<bool> inside{false};
    engine::rx::ReactiveCommand<> viewUpdate;
    engine::rx::ReactiveProperty<bool> unlocked{true};
    std::vector<bool> materialLocked;
};

// Records the jumps; a test lands them when it wants.
class FakeUnloadView final : public IUnloadBuildingView {
public:
    explicit FakeUnloadView(engine::Scene& scene)
        : _start(scene.CreateGameObject("Start")), _finish(scene.CreateGameObject("Finish")) {}

    engine::rx::ReactiveCommand<>& OnLoaded() override { return loaded; }
    engine::Transform& StartProducePoint() const override { return _start.GetTransform(); }
    engine::Transform& FinishProducePoint() const override { return _finish.GetTransform(); }
    // Nothing is animated: the landing callback waits in jumps until the test runs it. Just the
    // address of hay is stored, so the piece must still exist when its jump lands.
    void TweenHay(Hay& hay, float playForwardTime, std::function<void(Hay&)> landed) override {
        jumps.push_back(Jump{&hay, playForwardTime, std::move(landed)});
    }
    void PlayConsumeFx() override { ++consumeFx; }
    void SetSupposedHayAmount(int amount) override { counter = amount; }
    void SetCounterActive(bool active) override { counterActive = active; }
    void PlayProduceAnimation(bool play) override { animation.push_back(play); }

    // Lands every jump still in the air, oldest first.
    int LandAll() {
        int n = 0;
        while (!jumps.empty()) {
            // Taken out of the queue before the callback runs, because landing may start another
            // jump through TweenHay. Such a jump joins the back and is landed and counted by this
            // same call: two queued jumps, one of which starts a third, give 3.
            Jump j = std::move(jumps.front());
            jumps.pop_front();
            j.landed(*j.hay);
            ++n;
        }
        return n;
    }

    struct Jump {
        Hay* hay;
        float playForward;
        std::function<void(Hay&)> landed;
    };
    std::deque<Jump> jumps;
    engine::rx::ReactiveCommand<> loaded;
    int consumeFx = 0;
    int counter = -1;
    bool counterActive = false;
    std::vector<bool> animation;

private:
    engine::GameObject& _start;
    engine::GameObject& _finish;
};

class FakeGcUpgrade final : public IGcUpgrade {
public:
    engine::rx::Observable<std::pair<int, EUpgrade>> OnBuyUpgrade() const override { return bought.AsObservable(); }
    engine::rx::Observable<ERemoteConfigState> OnDataUpdated() const override { return data.AsObservable(); }
    engine::rx::ReactiveProperty<bool>& InfinitePower() override { return infinite; }
    int Power() const override { return 0; }
    bool IsMaxUpgrade(EUpgrade) override { return false; }
    bool IsHardCcyPrice(EUpgrade) const override { return false; }
    int GetUpgradeValue(EUpgrade type) const override {
        // Looks the value up without inserting, so an upgrade that was not set reads as 0 and
        // values stays unchanged.
        auto it = values.find(type);
        return it == values.end() ? 0 : it->second;
    }
    int GetUpgradePrice(EUpgrade) const override { return 0; }
    float GetUpgradeProgressRate(EUpgrade) const override { return 0; }
    int GetNextUpgradePrice(EUpgrade) const override { return 0; }
    int ApplyUpgradePriceMultiplier(int price) const override { return price; }
    bool IsDriverMaxUpgradesInCycle() override { return false; }
    bool IsMaxUpgradeInCycle(EUpgrade) override { return false; }
    void CycleIncrement() override {}
    int GetUpgradeViewIndex(EUpgrade, int) const override { return 0; }
    void SetInfiniteTrunkSize(bool) override {}
    int GetTrunkSize() const override { return 0; }
    bool IsInfiniteTrunkSize() const override { return false; }
    void BuyUpgrade(EUpgrade) override {}
    void GetUpgradeFree(EUpgrade) override {}
    EUpgradeBuyType LastBuyType() const override { return EUpgradeBuyType::None; }

    void Raise(EUpgrade type, int value) {
        // Stored before the event goes out, so a subscriber that reads GetUpgradeValue in its
        // handler gets the new value.
        values[type] = value;
        bought.OnNext({1, type});
    }

    std::map<EUpgrade, int> values;
    engine::rx::Subject<std::pair<int, EUpgrade>> bought;
    engine::rx::Subject<ERemoteConfigState> data;
    engine::rx::ReactiveProperty<bool> infinite{false};
};

}  // namespace game::testing
