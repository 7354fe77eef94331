/*
 * Loads named input actions from JSON and raises events as their keys go down and up. An asset
 * owns maps, a map owns its actions, and each binding is resolved while loading to an action and a
 * scancode, so Update compares scancodes and no text. Enable, Disable and Update pass down from
 * asset to map to action. An action stays silent until enabled, then reports started and performed
 * on a press and canceled when its last key is up.
 */
#include "engine/input/InputActions.h"

#include "engine/input/KeyNames.h"
#include "engine/input/KeyboardState.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <stdexcept>

namespace engine {

int InputActionEvent::Add(Handler handler) {
    // The id is the handle for Remove; handlers are called in the order they were added.
    const int id = _next++;
    _handlers.emplace_back(id, std::move(handler));
    return id;
}

void InputActionEvent::Remove(int id) {
    std::erase_if(_handlers, [id](const auto& entry) { return entry.first == id; });
}

void InputActionEvent::Raise(const InputActionContext& context) const {
    // A copy: a handler may add or remove handlers.
    const auto handlers = _handlers;
    // Since the copy is walked, a handler removed during this raise is still called once more, and
    // one added waits for the next raise.
    for (const auto& [id, handler] : handlers)
        if (handler) handler(context);
}

SDL_Scancode KeyOfBindingPath(std::string_view path) {
    constexpr std::string_view prefix = "<Keyboard>/";
    // Paths of other devices end here as an unknown key, which FromJson turns into an error.
    if (!path.starts_with(prefix)) return SDL_SCANCODE_UNKNOWN;
    std::string control(path.substr(prefix.size()));
    std::transform(control.begin(), control.end(), control.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    // These two controls are translated by hand to SDL's grave and return keys. Example:
    // "<Keyboard>/Enter" is lowered to "enter" and gives SDL_SCANCODE_RETURN.
    if (control == "backquote") return SDL_SCANCODE_GRAVE;
    if (control == "enter") return SDL_SCANCODE_RETURN;
    return KeyNames::Parse(control);
}

void InputAction::Raise(const InputActionEvent& event, InputActionPhase phase) {
    // Stored before the handlers run, so one that asks the action for its phase sees the same
    // value as in its context.
    _phase = phase;
    event.Raise(InputActionContext{this, phase});
}

void InputAction::Enable() {
    // Enabling twice changes nothing, so a press in progress is not forgotten.
    if (_enabled) return;
    _enabled = true;
    _held = false;
    _phase = InputActionPhase::Waiting;
}

void InputAction::Disable() {
    if (!_enabled) return;
    // A held action is canceled on the way out, so listeners that saw it start also see it end.
    if (_held) Raise(canceled, InputActionPhase::Canceled);
    _held = false;
    _enabled = false;
    _phase = InputActionPhase::Waiting;
}

void InputAction::Update(const KeyboardState& keyboard) {
    if (!_enabled) return;
    // Two different questions: held is whether a key is down now, wentDown whether one was pressed
    // this frame. The press starts the action, and the absence of held keys ends it.
    const bool held = std::any_of(_keys.begin(), _keys.end(), [&](SDL_Scancode k) { return keyboard.IsDown(k); });
    const bool wentDown = std::any_of(_keys.begin(), _keys.end(), [&](SDL_Scancode k) { return keyboard.WentDown(k); });
    // No initial state check: a key already held when the action was enabled does not count.
    if (!_held && wentDown) {
        _held = true;
        Raise(started, InputActionPhase::Started);
        Raise(performed, InputActionPhase::Performed);
    }
    // Example: a key tapped down and up within one frame raises started, performed and canceled in
    // this single call. With two bound keys, letting go of one while the other is down raises
    // nothing.
    if (_held && !held) {
        _held = false;
        Raise(canceled, InputActionPhase::Canceled);
        _phase = InputActionPhase::Waiting;
    }
}

bool InputActionMap::enabled() const {
    // all_of is true for an empty range, so without this check a map with no actions would count
    // as enabled.
    return !_actions.empty() &&
           std::all_of(_actions.begin(), _actions.end(), [](const auto& a) { return a->enabled(); });
}

void InputActionMap::Enable() {
    for (auto& action : _actions) action->Enable();
}

void InputActionMap::Disable() {
    for (auto& action : _actions) action->Disable();
}

void InputActionMap::Update(const KeyboardState& keyboard) {
    for (auto& action : _actions) action->Update(keyboard);
}

InputAction* InputActionMap::FindAction(std::string_view nameOrId, bool throwIfNotFound) const {
    // Names and ids are matched in one pass, so the earliest action that fits either way wins.
    for (const auto& action : _actions)
        if (action->name() == nameOrId || action->id() == nameOrId) return action.get();
    if (throwIfNotFound)
        throw std::invalid_argument("Cannot find action '" + std::string(nameOrId) + "' in map '" + _name + "'");
    return nullptr;
}

namespace {

std::string Field(const nlohmann::json& object, const char* key) {
    auto it = object.find(key);
    // A missing field and one of another type both read as an empty string, so optional fields
    // need no checks by the caller.
    return it != object.end() && it->is_string() ? it->get<std::string>() : std::string();
}

bool Flag(const nlohmann::json& object, const char* key) {
    auto it = object.find(key);
    return it != object.end() && it->is_boolean() && it->get<bool>();
}

}  // namespace

std::unique_ptr<InputActionAsset> InputActionAsset::FromJson(std::string_view text) {
    nlohmann::json json;
    try {
        json = nlohmann::json::parse(text);
    } catch (const nlohmann::json::exception& e) {
        // The parser's own exception is converted, so callers meet the same type for broken text
        // as for a bad binding.
        throw std::invalid_argument(std::string("Input actions: ") + e.what());
    }
    if (!json.is_object()) throw std::invalid_argument("Input actions: the definition is not an object");
    auto asset = std::unique_ptr<InputActionAsset>(new InputActionAsset());
    asset->_name = Field(json, "name");
    for (const auto& scheme : json.value("controlSchemes", nlohmann::json::array()))
        if (scheme.is_object()) asset->_controlSchemes.push_back(Field(scheme, "name"));
    for (const auto& mapJson : json.value("maps", nlohmann::json::array())) {
        auto map = std::make_unique<InputActionMap>();
        map->_name = Field(mapJson, "name");
        map->_id = Field(mapJson, "id");
        // Actions are read before bindings, because each binding looks its action up by name or id
        // in this map.
        for (const auto& a : mapJson.value("actions", nlohmann::json::array())) {
            auto action = std::make_unique<InputAction>();
            action->_name = Field(a, "name");
            action->_id = Field(a, "id");
            action->_type = Field(a, "type");
            action->_expectedControlType = Field(a, "expectedControlType");
            action->_processors = Field(a, "processors");
            action->_interactions = Field(a, "interactions");
            action->_initialStateCheck = Flag(a, "initialStateCheck");
            // This plain pointer stays valid when the map is handed to the asset below: the owning
            // pointer moves, the map itself does not.
            action->_map = map.get();
            map->_actions.push_back(std::move(action));
        }
        for (const auto& b : mapJson.value("bindings", nlohmann::json::array())) {
            InputBinding binding{Field(b, "name"),         Field(b, "id"),         Field(b, "path"),
                                 Field(b, "interactions"), Field(b, "processors"), Field(b, "groups"),
                                 Field(b, "action"),       Flag(b, "isComposite"), Flag(b, "isPartOfComposite")};
            InputAction* action = map->FindAction(binding.action);
            if (!action)
                throw std::invalid_argument("Input actions: binding '" + binding.path + "' names no action of map '" +
                                            map->_name + "': " + binding.action);
            const SDL_Scancode key = KeyOfBindingPath(binding.path);
            // One path that is no known key fails the whole load; the asset built so far is freed
            // as the exception leaves.
            if (key == SDL_SCANCODE_UNKNOWN)
                throw std::invalid_argument("Input actions: unknown key path " + binding.path);
            action->_keys.push_back(key);
            // The action gets a copy first, since the next line moves the binding into the map and
            // leaves it emptied.
            action->_bindings.push_back(binding);
            map->_bindings.push_back(std::move(binding));
        }
        asset->_maps.push_back(std::move(map));
    }
    return asset;
}

// The pointers are borrowed from the asset and must not outlive it.
std::vector<InputAction*> InputActionAsset::AllActions() const {
    std::vector<InputAction*> out;
    for (const auto& map : _maps)
        for (const auto& action : map->actions()) out.push_back(action.get());
    return out;
}

std::vector<InputBinding> InputActionAsset::bindings() const {
    std::vector<InputBinding> out;
    for (const auto& map : _maps) out.insert(out.end(), map->bindings().begin(), map->bindings().end());
    return out;
}

bool InputActionAsset::Contains(const InputAction* action) const {
    const auto all = AllActions();
    // Compares addresses, so an action of the same name from another asset is not contained.
    return action && std::find(all.begin(), all.end(), action) != all.end();
}

InputActionMap* InputActionAsset::FindActionMap(std::string_view nameOrId, bool throwIfNotFound) const {
    for (const auto& map : _maps)
        if (map->name() == nameOrId || map->id() == nameOrId) return map.get();
    if (throwIfNotFound) throw std::invalid_argument("Cannot find action map '" + std::string(nameOrId) + "'");
    return nullptr;
}

InputAction* InputActionAsset::FindAction(std::string_view nameOrId, bool throwIfNotFound) const {
    // The first slash splits map from action: "Game/Jump" looks for "Jump" in the map "Game"
    // alone. Without a slash the maps are searched in order and the first hit wins.
    const auto slash = nameOrId.find('/');
    if (slash != std::string_view::npos) {
        if (InputActionMap* map = FindActionMap(nameOrId.substr(0, slash)))
            if (InputAction* action = map->FindAction(nameOrId.substr(slash + 1))) return action;
    } else {
        for (const auto& map : _maps)
            if (InputAction* action = map->FindAction(nameOrId)) return action;
    }
    if (throwIfNotFound) throw std::invalid_argument("Cannot find action '" + std::string(nameOrId) + "'");
    return nullptr;
}

int InputActionAsset::FindBinding(const InputBinding& mask, InputAction*& action) const {
    action = nullptr;
    // Counts across all maps in the order bindings() lists them. Example: with three bindings in
    // the first map, a match on the second binding of the next map returns 4.
    int index = 0;
    for (const auto& map : _maps) {
        for (const auto& binding : map->bindings()) {
            const bool pathMatches = mask.path.empty() || binding.path == mask.path;
            const bool groupMatches = mask.groups.empty() || binding.groups == mask.groups;
            // An empty mask field accepts any value, but a mask with both fields empty matches
            // nothing instead of the first binding.
            if (pathMatches && groupMatches && !(mask.path.empty() && mask.groups.empty())) {
                action = map->FindAction(binding.action);
                return index;
            }
            ++index;
        }
    }
    return -1;
}

void InputActionAsset::Enable() {
    for (auto& map : _maps) map->Enable();
}

void InputActionAsset::Disable() {
    for (auto& map : _maps) map->Disable();
}

// Call this once per keyboard frame, after its events are in: on a second call a key tapped within
// that frame would start and cancel its action again.
void InputActionAsset::Update(const KeyboardState& keyboard) {
    for (auto& map : _maps) map->Update(keyboard);
}

}  // namespace engine
