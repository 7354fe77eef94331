#pragma once
// A service made by the locator (singleton or transient binding) that fetches its collaborators
// right after construction, before anyone receives it.

namespace sdk {

class IServiceLocator;

class IResolvable {
public:
    virtual ~IResolvable() = default;
    virtual void ResolveDependencies(IServiceLocator& locator) = 0;
};

}  // namespace sdk
