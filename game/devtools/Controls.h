#pragma once
// The developer's keyboard map "Dev Cheats", built from the embedded definition "Controls": 17
// button actions, one key each. The map starts disabled and nothing in the game enables it.

#include "engine/input/InputActions.h"

#include <array>
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace game {

// One callback per action of "Dev Cheats", in the map's order; each hears started, performed
// and canceled.
class IDevCheatsActions {
public:
    virtual ~IDevCheatsActions() = default;
    virtual void OnNextIsland(const engine::InputActionContext& context) = 0;
    virtual void OnPrevIsland(const engine::InputActionContext& context) = 0;
    virtual void OnAddSoftCCY(const engine::InputActionContext& context) = 0;
    virtual void OnAddHahdCCY(const engine::InputActionContext& context) = 0;
    virtual void OnAdd10hays(const engine::InputActionContext& context) = 0;
    virtual void OnAdd100hays(const engine::InputActionContext& context) = 0;
    virtual void OnIncreaseLevelProgress(const engine::InputActionContext& context) = 0;
    virtual void OnGatherAreaBoost(const engine::InputActionContext& context) = 0;
    virtual void OnEndlessTrunkBoost(const engine::InputActionContext& context) = 0;
    virtual void OnMaxDamageBoost(const engine::InputActionContext& context) = 0;
    virtual void OnBladeSizeBoost(const engine::InputActionContext& context) = 0;
    virtual void OnDisableBoosts(const engine::InputActionContext& context) = 0;
    virtual void OnToggleAutoUpgrade(const engine::InputActionContext& context) = 0;
    virtual void OnUpgradeSawCount(const engine::InputActionContext& context) = 0;
    virtual void OnToggleAvatar(const engine::InputActionContext& context) = 0;
    virtual void OnAdd10HaysToHayloft(const engine::InputActionContext& context) = 0;
    virtual void OnDevPanel(const engine::InputActionContext& context) = 0;
};

class Controls;

// A light view over the map of Controls.
class DevCheatsActions {
public:
    static constexpr std::size_t ActionCount = 17;

    explicit DevCheatsActions(Controls& controls) : _controls(&controls) {}

    engine::InputAction* NextIsland() const { return Action(0); }
    engine::InputAction* PrevIsland() const { return Action(1); }
    engine::InputAction* AddSoftCCY() const { return Action(2); }
    engine::InputAction* AddHahdCCY() const { return Action(3); }
    engine::InputAction* Add10hays() const { return Action(4); }
    engine::InputAction* Add100hays() const { return Action(5); }
    engine::InputAction* IncreaseLevelProgress() const { return Action(6); }
    engine::InputAction* GatherAreaBoost() const { return Action(7); }
    engine::InputAction* EndlessTrunkBoost() const { return Action(8); }
    engine::InputAction* MaxDamageBoost() const { return Action(9); }
    engine::InputAction* BladeSizeBoost() const { return Action(10); }
    engine::InputAction* DisableBoosts() const { return Action(11); }
    engine::InputAction* ToggleAutoUpgrade() const { return Action(12); }
    engine::InputAction* UpgradeSawCount() const { return Action(13); }
    engine::InputAction* ToggleAvatar() const { return Action(14); }
    engine::InputAction* Add10HaysToHayloft() const { return Action(15); }
    engine::InputAction* DevPanel() const { return Action(16); }

    engine::InputActionMap* Get() const;
    void Enable();
    void Disable();
    bool enabled() const;
    // Ignores null and an instance already registered.
    void AddCallbacks(IDevCheatsActions* instance);
    void RemoveCallbacks(IDevCheatsActions* instance);
    // Drops every registered instance, then adds this one (null: leaves none).
    void SetCallbacks(IDevCheatsActions* instance);

private:
    engine::InputAction* Action(std::size_t index) const;
    Controls* _controls;
};

class Controls {
public:
    // The embedded definition, named "Controls".
    static const char* Definition();

    // Throws std::invalid_argument when the map or one of its actions is missing.
    Controls();
    ~Controls();
    Controls(const Controls&) = delete;
    Controls& operator=(const Controls&) = delete;

    engine::InputActionAsset* asset() const { return _asset.get(); }
    std::optional<std::string> bindingMask() const;
    void SetBindingMask(std::optional<std::string> mask);
    std::optional<std::vector<std::string>> devices() const;
    void SetDevices(std::optional<std::vector<std::string>> devices);
    std::vector<std::string> controlSchemes() const;
    bool Contains(const engine::InputAction* action) const;
    std::vector<engine::InputAction*> Actions() const;
    void Enable();
    void Disable();
    std::vector<engine::InputBinding> bindings() const;
    engine::InputAction* FindAction(const std::string& nameOrId, bool throwIfNotFound = false) const;
    int FindBinding(const engine::InputBinding& mask, engine::InputAction*& action) const;
    // Feeds one frame of keys to the map (silent while it is disabled).
    void Update(const engine::KeyboardState& keyboard);

    DevCheatsActions DevCheats() { return DevCheatsActions(*this); }

    // Destroys the action set; the views then hold nothing.
    void Dispose();

private:
    friend class DevCheatsActions;
    struct Registration {
        IDevCheatsActions* instance;
        std::vector<std::array<int, 3>> handlers;  // per action: started, performed, canceled
    };

    std::unique_ptr<engine::InputActionAsset> _asset;
    engine::InputActionMap* _devCheats = nullptr;
    std::array<engine::InputAction*, DevCheatsActions::ActionCount> _devCheatsActions{};
    std::vector<Registration> _devCheatsCallbacks;
};

}  // namespace game
