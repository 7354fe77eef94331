/*
 * TestModule instances write to one shared ModuleJournal, so the order of entries across several
 * modules can be read from a single list. Initialize hands out the private Run coroutine, which
 * writes the init entry, waits its frames, and then throws, loops or finishes.
 */
#pragma once
// Scriptable SDK modules for start-up tests: each waits a set number of frames, throws, or never
// ends, and records when it ran and when it was post-initialized.

#include "sdk/core/startup/AbstractModuleInstaller.h"

#include "engine/core/Routine.h"

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace sdk::testing {

struct ModuleJournal {
    std::vector<std::string> events;  // "init Analytics", "post Analytics", ...
};

enum class ModuleBehaviour { Frames, Throw, Never };

// N is not used in the body; it makes TestModule<0> and TestModule<1> distinct C++ types.
template <int N>
class TestModule final : public AbstractModuleInstaller {
public:
    TestModule(ModuleType type, ModuleJournal& journal, int frames = 0,
               ModuleBehaviour behaviour = ModuleBehaviour::Frames)
        : _type(type), _journal(journal), _frames(frames), _behaviour(behaviour) {}

    ModuleType Module() const override { return _type; }
    std::string_view InstallerName() const override { return "TestModule"; }
    engine::Routine Initialize() override { return Run(); }
    void PostInitialize() override { _journal.events.push_back("post " + engine::EnumName(_type)); }
    // Sets the initialized state without going through Run, so ended stays false.
    void MarkInitialized() { SetInitialized(true); }
    bool ended = false;

protected:
    void InstallModule() override { _journal.events.push_back("install " + engine::EnumName(_type)); }

private:
    engine::Routine Run() {
        _journal.events.push_back("init " + engine::EnumName(_type));
        for (int i = 0; i < _frames; ++i) co_await engine::NextFrame();
        // The frame wait comes first, so with frames = 2 the throw happens after two NextFrame
        // waits, and ended is not set.
        if (_behaviour == ModuleBehaviour::Throw) throw std::runtime_error("module broke");
        if (_behaviour == ModuleBehaviour::Never) {
            while (true) co_await engine::NextFrame();
        }
        ended = true;
        SetInitialized(true);
    }

    ModuleType _type;
    // Held by reference, so the journal must outlive the module.
    ModuleJournal& _journal;
    int _frames;
    ModuleBehaviour _behaviour;
};

}  // namespace sdk::testing
