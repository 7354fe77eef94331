#pragma once
// The untyped face of one locator record (the key type's BindInfo): what the locator needs to
// find records that serve an interface and to resolve them as it, without knowing the key type.

#include <memory>
#include <string_view>
#include <typeindex>

namespace sdk {

class IBindRecord {
public:
    virtual ~IBindRecord() = default;

    virtual std::type_index KeyType() const = 0;
    virtual std::string_view KeyName() const = 0;
    // True for the key type itself and every interface the key type declares it serves.
    virtual bool Serves(std::type_index requested) const = 0;
    // The bound value as the requested type (a pointer that static_pointer_cast turns back into
    // it), or null when the record does not serve that type or has nothing to give.
    virtual std::shared_ptr<void> ResolveAs(std::type_index requested) = 0;

    template <typename R>
    std::shared_ptr<R> Resolve() {
        return std::static_pointer_cast<R>(ResolveAs(typeid(R)));
    }
};

// Told when a record gets a resolve strategy (the locator, for its bind subscribers).
class IBindListener {
public:
    virtual ~IBindListener() = default;
    virtual void OnResolveStrategyDefined(IBindRecord& record) = 0;
};

}  // namespace sdk
