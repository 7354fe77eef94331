#pragma once
// Input actions with events, read from a JSON definition: an asset holds action maps, a map holds
// button actions and their key bindings ("<Keyboard>/n"). An enabled action is started and
// performed on the frame one of its keys goes down, and canceled when the last one is let go;
// a disabled one stays silent. Update feeds one frame of the keyboard to every action.
//
//   auto asset = InputActionAsset::FromJson(text);   // std::invalid_argument on a bad definition
//   asset->FindAction("Dev Cheats/Next Island")->performed.Add([](const InputActionContext&) {...});

#include <SDL_scancode.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class KeyboardState;
class InputAction;
class InputActionMap;

enum class InputActionPhase { Disabled, Waiting, Started, Performed, Canceled };

struct InputActionContext {
    const InputAction* action = nullptr;
    InputActionPhase phase = InputActionPhase::Disabled;
};

// Handlers by id, so one owner can take its own back out.
class InputActionEvent {
public:
    using Handler = std::function<void(const InputActionContext&)>;
    int Add(Handler handler);
    void Remove(int id);
    std::size_t Count() const { return _handlers.size(); }
    void Raise(const InputActionContext& context) const;
    // Expires with the event, so a subscriber that outlives it knows not to take its handler back.
    std::weak_ptr<const int> Alive() const { return _alive; }

private:
    std::vector<std::pair<int, Handler>> _handlers;
    int _next = 1;
    std::shared_ptr<const int> _alive = std::make_shared<const int>(0);
};

struct InputBinding {
    std::string name;
    std::string id;
    std::string path;  // "<Keyboard>/n"
    std::string interactions;
    std::string processors;
    std::string groups;
    std::string action;
    bool isComposite = false;
    bool isPartOfComposite = false;
};

class InputAction {
public:
    const std::string& name() const { return _name; }
    const std::string& id() const { return _id; }
    const std::string& type() const { return _type; }
    const std::string& expectedControlType() const { return _expectedControlType; }
    const std::string& processors() const { return _processors; }
    const std::string& interactions() const { return _interactions; }
    bool initialStateCheck() const { return _initialStateCheck; }
    const std::vector<InputBinding>& bindings() const { return _bindings; }
    const std::vector<SDL_Scancode>& keys() const { return _keys; }
    InputActionMap* actionMap() const { return _map; }
    bool enabled() const { return _enabled; }
    InputActionPhase phase() const { return _enabled ? _phase : InputActionPhase::Disabled; }

    void Enable();
    // A held action is canceled first.
    void Disable();
    void Update(const KeyboardState& keyboard);

    InputActionEvent started;
    InputActionEvent performed;
    InputActionEvent canceled;

private:
    friend class InputActionMap;
    friend class InputActionAsset;
    void Raise(const InputActionEvent& event, InputActionPhase phase);

    std::string _name;
    std::string _id;
    std::string _type;
    std::string _expectedControlType;
    std::string _processors;
    std::string _interactions;
    bool _initialStateCheck = false;
    std::vector<InputBinding> _bindings;
    std::vector<SDL_Scancode> _keys;
    InputActionMap* _map = nullptr;
    bool _enabled = false;
    bool _held = false;
    InputActionPhase _phase = InputActionPhase::Waiting;
};

class InputActionMap {
public:
    const std::string& name() const { return _name; }
    const std::string& id() const { return _id; }
    const std::vector<std::unique_ptr<InputAction>>& actions() const { return _actions; }
    const std::vector<InputBinding>& bindings() const { return _bindings; }
    // Enabled while every action is.
    bool enabled() const;
    void Enable();
    void Disable();
    void Update(const KeyboardState& keyboard);
    // By name or id; null, or std::invalid_argument when asked to throw.
    InputAction* FindAction(std::string_view nameOrId, bool throwIfNotFound = false) const;

private:
    friend class InputActionAsset;
    std::string _name;
    std::string _id;
    std::vector<std::unique_ptr<InputAction>> _actions;
    std::vector<InputBinding> _bindings;
};

class InputActionAsset {
public:
    static std::unique_ptr<InputActionAsset> FromJson(std::string_view json);

    const std::string& name() const { return _name; }
    const std::vector<std::unique_ptr<InputActionMap>>& actionMaps() const { return _maps; }
    const std::vector<std::string>& controlSchemes() const { return _controlSchemes; }
    std::vector<InputAction*> AllActions() const;
    std::vector<InputBinding> bindings() const;
    bool Contains(const InputAction* action) const;

    // The binding group and device list callers may set; the keyboard is the one device here,
    // so neither narrows what Update reads.
    std::optional<std::string> bindingMask;
    std::optional<std::vector<std::string>> devices;

    InputActionMap* FindActionMap(std::string_view nameOrId, bool throwIfNotFound = false) const;
    // "Map/Action", an action name or an id.
    InputAction* FindAction(std::string_view nameOrId, bool throwIfNotFound = false) const;
    // The index of the first binding whose path or group matches the mask, and its action; -1.
    int FindBinding(const InputBinding& mask, InputAction*& action) const;

    void Enable();
    void Disable();
    void Update(const KeyboardState& keyboard);

private:
    std::string _name;
    std::vector<std::unique_ptr<InputActionMap>> _maps;
    std::vector<std::string> _controlSchemes;
};

// The key a binding path names ("<Keyboard>/n", "<Keyboard>/backquote"); unknown: SDL_SCANCODE_UNKNOWN.
SDL_Scancode KeyOfBindingPath(std::string_view path);

}  // namespace engine
