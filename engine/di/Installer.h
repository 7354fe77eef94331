#pragma once
// Declares a context's bindings. A context runs its installers in order; installers hold no logic
// beyond the bindings and a few feature switches.

namespace engine::di {

class Container;

class Installer {
public:
    virtual ~Installer() = default;
    virtual void InstallBindings(Container& container) = 0;
};

}  // namespace engine::di
