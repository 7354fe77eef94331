/*
 * Turns an embedded JSON definition into a live input asset and lets listener objects hear its
 * "Dev Cheats" actions. The constructor parses the text once and caches raw pointers to the map
 * and its actions; the asset owns what they point to, and Dispose drops everything together.
 * DevCheatsActions is a thin view that keeps no state of its own: it reads the cached pointers and
 * the list of registrations through its Controls, so several views of one Controls see the same
 * listeners. Two parallel tables tie an action's index to its name in the JSON and to the listener
 * method it calls. After Dispose the forwarding methods fall back to empty results or do nothing.
 */
#include "game/devtools/Controls.h"

#include <algorithm>
#include <stdexcept>

namespace game {

namespace {

using Callback = void (IDevCheatsActions::*)(const engine::InputActionContext&);

// The position in this table is the action's index everywhere: in Callbacks, in _devCheatsActions
// and in the numbers the header's accessors pass to Action. For example, "AddHahdCCY" sits at
// index 3, so AddHahdCCY() returns Action(3) and the listener gets OnAddHahdCCY. The spelling has
// to match the "name" in the JSON exactly, odd letters included, because the constructor looks
// actions up by it. An entry too many does not compile, but one too few silently leaves a null
// pointer at the end.
constexpr std::array<const char*, DevCheatsActions::ActionCount> ActionNames = {
    "Next Island",       "Prev Island",     "Add Soft CCY",          "AddHahdCCY",
    "Add 10 hays",       "Add 100 hays",    "IncreaseLevelProgress", "GatherAreaBoost",
    "EndlessTrunkBoost", "MaxDamageBoost",  "BladeSizeBoost",        "DisableBoosts",
    "ToggleAutoUpgrade", "UpgradeSawCount", "ToggleAvatar",          "Add 10 Hays To Hayloft",
    "DevPanel"};

// Same order as ActionNames. Since all the methods share one signature, the compiler cannot notice
// two swapped entries; the wrong method would simply answer the key. Calls through these pointers
// are still virtual, so they reach the override in the concrete listener.
constexpr std::array<Callback, DevCheatsActions::ActionCount> Callbacks = {&IDevCheatsActions::OnNextIsland,
                                                                           &IDevCheatsActions::OnPrevIsland,
                                                                           &IDevCheatsActions::OnAddSoftCCY,
                                                                           &IDevCheatsActions::OnAddHahdCCY,
                                                                           &IDevCheatsActions::OnAdd10hays,
                                                                           &IDevCheatsActions::OnAdd100hays,
                                                                           &IDevCheatsActions::OnIncreaseLevelProgress,
                                                                           &IDevCheatsActions::OnGatherAreaBoost,
                                                                           &IDevCheatsActions::OnEndlessTrunkBoost,
                                                                           &IDevCheatsActions::OnMaxDamageBoost,
                                                                           &IDevCheatsActions::OnBladeSizeBoost,
                                                                           &IDevCheatsActions::OnDisableBoosts,
                                                                           &IDevCheatsActions::OnToggleAutoUpgrade,
                                                                           &IDevCheatsActions::OnUpgradeSawCount,
                                                                           &IDevCheatsActions::OnToggleAvatar,
                                                                           &IDevCheatsActions::OnAdd10HaysToHayloft,
                                                                           &IDevCheatsActions::OnDevPanel};

// Bindings refer to their action by name, not by position, and the two lists are ordered
// differently: "IncreaseLevelProgress" is the third binding but the seventh action. Renaming an
// action therefore takes three edits: its "name" here, the "action" of its binding and its entry
// in ActionNames. The seventeen key paths are all different, so one key drives one action; keep
// that in mind when picking a key for a new one.
constexpr const char* DefinitionText = R"json({
    "name": "Controls",
    "maps": [
        {
            "name": "Dev Cheats",
            "id": "3a9d6e21-5f4b-4c08-8e7a-1b2c3d4e5f60",
            "actions": [
                {
                    "name": "Next Island",
                    "type": "Button",
                    "id": "6f1c3a52-8e0d-4b7a-a100-3d2e8c4f0001",
                    "expectedControlType": "Button",
                    "processors": "",
                    "interactions": "",
                    "initialStateCheck": false
                },
                {
                    "name": "Prev Island",
                    "type": "Button",
                    "id": "6f1c3a52-8e0d-4b7a-a101-3d2e8c4f0002",
                    "expectedControlType": "Button",
                    "processors": "",
                    "interactions": "",
                    "initialStateCheck": false
                },
                {
                    "name": "Add Soft CCY",
                    "type": "Button",
                    "id": "6f1c3a52-8e0d-4b7a-a102-3d2e8c4f0003",
                    "expectedControlType": "Button",
                    "processors": "",
                    "interactions": "",
                    "initialStateCheck": false
                },
                {
                    "name": "AddHahdCCY",
                    "type": "Button",
                    "id": "6f1c3a52-8e0d-4b7a-a103-3d2e8c4f0004",
                    "expectedControlType": "Button",
                    "processors": "",
                    "interactions": "",
                    "initialStateCheck": false
                },
                {
                    "name": "Add 10 hays",
                    "type": "Button",
                    "id": "6f1c3a52-8e0d-4b7a-a104-3d2e8c4f0005",
                    "expectedControlType": "Button",
                    "processors": "",
                    "interactions": "",
                    "initialStateCheck": false
                },
                {
                    "name": "Add 100 hays",
                    "type": "Button",
                    "id": "6f1c3a52-8e0d-4b7a-a105-3d2e8c4f0006",
                    "expectedControlType": "Button",
                    "processors": "",
                    "interactions": "",
                    "initialStateCheck": false
                },
                {
                    "name": "IncreaseLevelProgress",
                    "type": "Button",
                    "id": "6f1c3a52-8e0d-4b7a-a106-3d2e8c4f0007",
                    "expectedControlType": "Button",
                    "processors": "",
                    "interactions": "",
                    "initialStateCheck": false
                },
                {
                    "name": "GatherAreaBoost",
                    "type": "Button",
                    "id": "6f1c3a52-8e0d-4b7a-a107-3d2e8c4f0008",
                    "expectedControlType": "Button",
                    "processors": "",
                    "interactions": "",
                    "initialStateCheck": false
                },
                {
                    "name": "EndlessTrunkBoost",
                    "type": "Button",
                    "id": "6f1c3a52-8e0d-4b7a-a108-3d2e8c4f0009",
                    "expectedControlType": "Button",
                    "processors": "",
                    "interactions": "",
                    "initialStateCheck": false
                },
                {
                    "name": "MaxDamageBoost",
                    "type": "Button",
                    "id": "6f1c3a52-8e0d-4b7a-a109-3d2e8c4f0010",
                    "expectedControlType": "Button",
                    "processors": "",
                    "interactions": "",
                    "initialStateCheck": false
                },
                {
                    "name": "BladeSizeBoost",
                    "type": "Button",
                    "id": "6f1c3a52-8e0d-4b7a-a110-3d2e8c4f0011",
                    "expectedControlType": "Button",
                    "processors": "",
                    "interactions": "",
                    "initialStateCheck": false
                },
                {
                    "name": "DisableBoosts",
                    "type": "Button",
                    "id": "6f1c3a52-8e0d-4b7a-a111-3d2e8c4f0012",
                    "expectedControlType": "Button",
                    "processors": "",
                    "interactions": "",
                    "initialStateCheck": false
                },
                {
                    "name": "ToggleAutoUpgrade",
                    "type": "Button",
                    "id": "6f1c3a52-8e0d-4b7a-a112-3d2e8c4f0013",
                    "expectedControlType": "Button",
                    "processors": "",
                    "interactions": "",
                    "initialStateCheck": false
                },
                {
                    "name": "UpgradeSawCount",
                    "type": "Button",
                    "id": "6f1c3a52-8e0d-4b7a-a113-3d2e8c4f0014",
                    "expectedControlType": "Button",
                    "processors": "",
                    "interactions": "",
                    "initialStateCheck": false
                },
                {
                    "name": "ToggleAvatar",
                    "type": "Button",
                    "id": "6f1c3a52-8e0d-4b7a-a114-3d2e8c4f0015",
                    "expectedControlType": "Button",
                    "processors": "",
                    "interactions": "",
                    "initialStateCheck": false
                },
                {
                    "name": "Add 10 Hays To Hayloft",
                    "type": "Button",
                    "id": "6f1c3a52-8e0d-4b7a-a115-3d2e8c4f0016",
                    "expectedControlType": "Button",
                    "processors": "",
                    "interactions": "",
                    "initialStateCheck": false
                },
                {
                    "name": "DevPanel",
                    "type": "Button",
                    "id": "6f1c3a52-8e0d-4b7a-a116-3d2e8c4f0017",
                    "expectedControlType": "Button",
                    "processors": "",
                    "interactions": "",
                    "initialStateCheck": false
                }
            ],
            "bindings": [
                {
                    "name": "",
                    "id": "b84e0f17-2c6a-4d93-b500-7a1f9e0c0001",
                    "path": "<Keyboard>/n",
                    "interactions": "",
                    "processors": "",
                    "groups": "",
                    "action": "Next Island",
                    "isComposite": false,
                    "isPartOfComposite": false
                },
                {
                    "name": "",
                    "id": "b84e0f17-2c6a-4d93-b501-7a1f9e0c0002",
                    "path": "<Keyboard>/p",
                    "interactions": "",
                    "processors": "",
                    "groups": "",
                    "action": "Prev Island",
                    "isComposite": false,
                    "isPartOfComposite": false
                },
                {
                    "name": "",
                    "id": "b84e0f17-2c6a-4d93-b502-7a1f9e0c0003",
                    "path": "<Keyboard>/1",
                    "interactions": "",
                    "processors": "",
                    "groups": "",
                    "action": "IncreaseLevelProgress",
                    "isComposite": false,
                    "isPartOfComposite": false
                },
                {
                    "name": "",
                    "id": "b84e0f17-2c6a-4d93-b503-7a1f9e0c0004",
                    "path": "<Keyboard>/s",
                    "interactions": "",
                    "processors": "",
                    "groups": "",
                    "action": "Add Soft CCY",
                    "isComposite": false,
                    "isPartOfComposite": false
                },
                {
                    "name": "",
                    "id": "b84e0f17-2c6a-4d93-b504-7a1f9e0c0005",
                    "path": "<Keyboard>/h",
                    "interactions": "",
                    "processors": "",
                    "groups": "",
                    "action": "Add 10 hays",
                    "isComposite": false,
                    "isPartOfComposite": false
                },
                {
                    "name": "",
                    "id": "b84e0f17-2c6a-4d93-b505-7a1f9e0c0006",
                    "path": "<Keyboard>/j",
                    "interactions": "",
                    "processors": "",
                    "groups": "",
                    "action": "Add 100 hays",
                    "isComposite": false,
                    "isPartOfComposite": false
                },
                {
                    "name": "",
                    "id": "b84e0f17-2c6a-4d93-b506-7a1f9e0c0007",
                    "path": "<Keyboard>/3",
                    "interactions": "",
                    "processors": "",
                    "groups": "",
                    "action": "GatherAreaBoost",
                    "isComposite": false,
                    "isPartOfComposite": false
                },
                {
                    "name": "",
                    "id": "b84e0f17-2c6a-4d93-b507-7a1f9e0c0008",
                    "path": "<Keyboard>/4",
                    "interactions": "",
                    "processors": "",
                    "groups": "",
                    "action": "EndlessTrunkBoost",
                    "isComposite": false,
                    "isPartOfComposite": false
                },
                {
                    "name": "",
                    "id": "b84e0f17-2c6a-4d93-b508-7a1f9e0c0009",
                    "path": "<Keyboard>/5",
                    "interactions": "",
                    "processors": "",
                    "groups": "",
                    "action": "MaxDamageBoost",
                    "isComposite": false,
                    "isPartOfComposite": false
                },
                {
                    "name": "",
                    "id": "b84e0f17-2c6a-4d93-b509-7a1f9e0c0010",
                    "path": "<Keyboard>/6",
                    "interactions": "",
                    "processors": "",
                    "groups": "",
                    "action": "BladeSizeBoost",
                    "isComposite": false,
                    "isPartOfComposite": false
                },
                {
                    "name": "",
                    "id": "b84e0f17-2c6a-4d93-b510-7a1f9e0c0011",
                    "path": "<Keyboard>/0",
                    "interactions": "",
                    "processors": "",
                    "groups": "",
                    "action": "DisableBoosts",
                    "isComposite": false,
                    "isPartOfComposite": false
                },
                {
                    "name": "",
                    "id": "b84e0f17-2c6a-4d93-b511-7a1f9e0c0012",
                    "path": "<Keyboard>/d",
                    "interactions": "",
                    "processors": "",
                    "groups": "",
                    "action": "AddHahdCCY",
                    "isComposite": false,
                    "isPartOfComposite": false
                },
                {
                    "name": "",
                    "id": "b84e0f17-2c6a-4d93-b512-7a1f9e0c0013",
                    "path": "<Keyboard>/q",
                    "interactions": "",
                    "processors": "",
                    "groups": "",
                    "action": "ToggleAutoUpgrade",
                    "isComposite": false,
                    "isPartOfComposite": false
                },
                {
                    "name": "",
                    "id": "b84e0f17-2c6a-4d93-b513-7a1f9e0c0014",
                    "path": "<Keyboard>/u",
                    "interactions": "",
                    "processors": "",
                    "groups": "",
                    "action": "UpgradeSawCount",
                    "isComposite": false,
                    "isPartOfComposite": false
                },
                {
                    "name": "",
                    "id": "b84e0f17-2c6a-4d93-b514-7a1f9e0c0015",
                    "path": "<Keyboard>/c",
                    "interactions": "",
                    "processors": "",
                    "groups": "",
                    "action": "ToggleAvatar",
                    "isComposite": false,
                    "isPartOfComposite": false
                },
                {
                    "name": "",
                    "id": "b84e0f17-2c6a-4d93-b515-7a1f9e0c0016",
                    "path": "<Keyboard>/r",
                    "interactions": "",
                    "processors": "",
                    "groups": "",
                    "action": "Add 10 Hays To Hayloft",
                    "isComposite": false,
                    "isPartOfComposite": false
                },
                {
                    "name": "",
                    "id": "b84e0f17-2c6a-4d93-b516-7a1f9e0c0017",
                    "path": "<Keyboard>/backquote",
                    "interactions": "",
                    "processors": "",
                    "groups": "",
                    "action": "DevPanel",
                    "isComposite": false,
                    "isPartOfComposite": false
                }
            ]
        }
    ],
    "controlSchemes": []
})json";

}  // namespace

// The pointer refers to a string literal, so it stays valid for the whole run, also after Dispose,
// and the caller must not free it. It is the same text the constructor parses, not a dump of the
// current state: a binding mask or device list set later does not show up in it.
const char* Controls::Definition() {
    return DefinitionText;
}

// The asset is built in the initializer list, so it exists before the lookups in the body. If a
// lookup throws, the destructor does not run, but the already built _asset member is still
// destroyed, so nothing leaks.
Controls::Controls() : _asset(engine::InputActionAsset::FromJson(DefinitionText)) {
    // The true asks for an exception instead of null, so a constructed Controls holds a valid map
    // until Dispose.
    _devCheats = _asset->FindActionMap("Dev Cheats", true);
    // Caches the actions by index, so the accessors need no search by name later: i = 16 looks up
    // "DevPanel" and fills the slot that DevPanel() reads through Action(16). A name missing from
    // the JSON stops construction here rather than leaving a null slot to be met later.
    for (std::size_t i = 0; i < ActionNames.size(); ++i)
        _devCheatsActions[i] = _devCheats->FindAction(ActionNames[i], true);
}

// Dispose may already have been called by hand; a second run finds an empty list, null pointers
// and an empty _asset, and changes nothing.
Controls::~Controls() {
    Dispose();
}

// Listeners are not unsubscribed one by one, since the events holding their handlers go away with
// the asset. Views stay usable because they point to this Controls and not to the asset: their Get
// then returns null. Action and map pointers that a caller saved earlier do dangle afterwards.
void Controls::Dispose() {
    _devCheatsCallbacks.clear();
    // The actions belong to the asset, so the cached pointers are cleared, not deleted.
    _devCheatsActions.fill(nullptr);
    _devCheats = nullptr;
    // Comes last so that no member still points into the asset while it is being destroyed.
    _asset.reset();
}

// An empty result has two meanings, no mask set or already disposed; use asset() to tell them
// apart. The caller gets a copy, so changing it has no effect on the asset.
std::optional<std::string> Controls::bindingMask() const {
    return _asset ? _asset->bindingMask : std::nullopt;
}

// Passing std::nullopt removes the mask. After Dispose the value is dropped without an error.
void Controls::SetBindingMask(std::optional<std::string> mask) {
    if (_asset) _asset->bindingMask = std::move(mask);
}

// An empty optional and an optional holding an empty vector are different answers, and both are
// passed through as they are. After Dispose the optional is empty.
std::optional<std::vector<std::string>> Controls::devices() const {
    return _asset ? _asset->devices : std::nullopt;
}

// Replaces the whole list instead of adding to it: setting {"A"} and then {"B"} leaves just "B".
// To extend the list, read devices(), append and set the result.
void Controls::SetDevices(std::optional<std::vector<std::string>> devices) {
    if (_asset) _asset->devices = std::move(devices);
}

// The embedded definition declares an empty "controlSchemes" list. The fallback spells out its
// vector type because both branches of the conditional need a common type.
std::vector<std::string> Controls::controlSchemes() const {
    return _asset ? _asset->controlSchemes() : std::vector<std::string>{};
}

// After Dispose the check stops at _asset, so even a pointer saved from before gives false without
// being followed.
bool Controls::Contains(const engine::InputAction* action) const {
    return _asset && _asset->Contains(action);
}

// The vector is the caller's own, but the actions in it still belong to the asset and are valid
// only until Dispose.
std::vector<engine::InputAction*> Controls::Actions() const {
    return _asset ? _asset->AllActions() : std::vector<engine::InputAction*>{};
}

// Works on the asset as a whole, whereas DevCheatsActions::Enable addresses the one map. The
// definition contains a single map today; with a second one, the two calls would no longer cover
// the same actions.
void Controls::Enable() {
    if (_asset) _asset->Enable();
}

void Controls::Disable() {
    if (_asset) _asset->Disable();
}

std::vector<engine::InputBinding> Controls::bindings() const {
    return _asset ? _asset->bindings() : std::vector<engine::InputBinding>{};
}

// Keeps one contract before and after Dispose: a failed search either throws or returns null, as
// the caller chose. Without the asset every search fails, so the error is raised here, e.g.
// "Cannot find action 'DevPanel'" for the name DevPanel.
engine::InputAction* Controls::FindAction(const std::string& nameOrId, bool throwIfNotFound) const {
    if (!_asset) {
        if (throwIfNotFound) throw std::invalid_argument("Cannot find action '" + nameOrId + "'");
        return nullptr;
    }
    return _asset->FindAction(nameOrId, throwIfNotFound);
}

// After Dispose the result is -1 with a null action, so the caller can treat a disposed set like a
// binding that was not found.
int Controls::FindBinding(const engine::InputBinding& mask, engine::InputAction*& action) const {
    // Cleared first, so that a stale pointer from the caller does not survive when there is no
    // asset to search.
    action = nullptr;
    return _asset ? _asset->FindBinding(mask, action) : -1;
}

// Does nothing after Dispose, so a frame loop may go on calling it.
void Controls::Update(const engine::KeyboardState& keyboard) {
    if (_asset) _asset->Update(keyboard);
}

// The index is not checked: it must be below ActionCount, which holds for the header's accessors
// (0 to 16) and for the loops below. The result is null once Controls is disposed.
engine::InputAction* DevCheatsActions::Action(std::size_t index) const {
    return _controls->_devCheatsActions[index];
}

// Read afresh from Controls on each call, so a view made before Dispose notices it. The view holds
// a plain pointer, though, and must not outlive its Controls.
engine::InputActionMap* DevCheatsActions::Get() const {
    return _controls->_devCheats;
}

void DevCheatsActions::Enable() {
    if (auto* map = Get()) map->Enable();
}

void DevCheatsActions::Disable() {
    if (auto* map = Get()) map->Disable();
}

// False covers both a disabled map and a disposed Controls.
bool DevCheatsActions::enabled() const {
    auto* map = Get();
    return map && map->enabled();
}

// Subscribes one handler to three events of each action, 17 x 3 = 51 subscriptions per listener,
// and records their ids so that RemoveCallbacks can undo exactly these. The handlers keep the bare
// pointer, so the listener must be removed, or Controls disposed, before the listener is
// destroyed.
void DevCheatsActions::AddCallbacks(IDevCheatsActions* instance) {
    auto& registered = _controls->_devCheatsCallbacks;
    // A live map also means that the slots read by Action(i) are filled, because the constructor
    // fills them all or throws and Dispose clears both together. That is why the loop below uses
    // the action without a null check.
    if (!instance || !Get()) return;
    // Listeners are compared by address. A second registration of the same object would make every
    // key press call its method twice.
    if (std::any_of(registered.begin(), registered.end(), [&](const auto& r) { return r.instance == instance; }))
        return;
    Controls::Registration registration{instance, {}};
    for (std::size_t i = 0; i < ActionCount; ++i) {
        engine::InputAction* action = Action(i);
        // Captures the listener pointer and the method pointer by value, since the handler lives
        // on after this loop ends. The same handler serves all three events, so a listener that
        // should act once per press has to tell the phases apart from the context.
        auto handler = [instance, callback = Callbacks[i]](const engine::InputActionContext& context) {
            (instance->*callback)(context);
        };
        // The position in the triple says which event issued the id: 0 started, 1 performed, 2
        // canceled. RemoveCallbacks relies on this order. The outer position is the action index,
        // so handlers[4][1] is the performed id of "Add 10 hays".
        registration.handlers.push_back(
            {action->started.Add(handler), action->performed.Add(handler), action->canceled.Add(handler)});
    }
    registered.push_back(std::move(registration));
}

// Null or an unknown listener is not found in the list and is ignored. So is any listener after
// Dispose, which has already emptied the list.
void DevCheatsActions::RemoveCallbacks(IDevCheatsActions* instance) {
    auto& registered = _controls->_devCheatsCallbacks;
    auto it = std::find_if(registered.begin(), registered.end(), [&](const auto& r) { return r.instance == instance; });
    if (it == registered.end()) return;
    // Bounded by both sizes, so neither the action table nor the recorded ids can be read past
    // their end.
    for (std::size_t i = 0; i < ActionCount && i < it->handlers.size(); ++i) {
        engine::InputAction* action = Action(i);
        if (!action) continue;
        // Each id goes back to the very event of the same action that returned it. Passing it to
        // another event could miss the handler or hit somebody else's.
        action->started.Remove(it->handlers[i][0]);
        action->performed.Remove(it->handlers[i][1]);
        action->canceled.Remove(it->handlers[i][2]);
    }
    // Done last because it invalidates the iterator that the loop reads its ids from.
    registered.erase(it);
}

// With A and B registered, SetCallbacks(C) removes A, then B, and leaves C alone. Setting a
// listener that is already registered drops and subscribes it again, so it ends up registered
// once.
void DevCheatsActions::SetCallbacks(IDevCheatsActions* instance) {
    // Takes the front afresh on each pass because RemoveCallbacks erases from this same list,
    // which would break a range-based loop. Each pass removes the entry it names, so the loop
    // ends.
    auto& registered = _controls->_devCheatsCallbacks;
    while (!registered.empty()) RemoveCallbacks(registered.front().instance);
    // A null instance is turned away there, which leaves the list empty.
    AddCallbacks(instance);
}

}  // namespace game
