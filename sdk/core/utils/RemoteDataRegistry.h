#pragma once
// The remote data record types by name, for the resource text "RemoteDataTypes" to name them.
// The SDK registers its own records; the game registers its record from its own start-up hook,
// before the SDK initializes, so the SDK never depends on the game.

#include "sdk/core/utils/AbstractRemoteData.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace sdk {

class RemoteDataRegistry {
public:
    using RegisterInstance = std::function<std::shared_ptr<IRemoteConfigData>(IServiceLocator&, ILogger&)>;

    // A record type under its short name; registering a name again replaces it.
    template <typename T>
    static void Register() {
        static_assert(std::is_base_of_v<AbstractRemoteData<T>, T>,
                      "a remote data record derives from AbstractRemoteData<T>");
        Register(std::string(TypeName<T>()), &T::RegisterInstance);
    }
    static void Register(std::string name, RegisterInstance registerInstance);
    // The record type of that name; null when there is none.
    static RegisterInstance Find(std::string_view name);
    static std::vector<std::string> Names();

    // The names of a "RemoteDataTypes" text: one per line, split at CR and LF, empty ones dropped.
    static std::vector<std::string> SplitTypeNames(std::string_view text);
    // The shipped resource text (assets resources/RemoteDataTypes.txt); empty when missing.
    static std::string ReadTypesResource();
    // The resource's names that name a registered type, in order; the others are dropped.
    static std::vector<std::string> RemoteDataTypes();
    static std::vector<std::string> RemoteDataTypes(std::string_view text);
};

}  // namespace sdk
