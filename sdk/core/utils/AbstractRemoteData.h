#pragma once
// Base of the remote data records. T is the record type itself; it declares
//   QUORLANE_TYPE(T, sdk::IRemoteConfigData)
// and, when it has fields to fill, `static RemoteFields DeclareFields()`. A record is permanent
// unless it declares `static constexpr bool IsPermanentRecord = false`.

#include "sdk/core/locator/IServiceLocator.h"
#include "sdk/core/logging/ILogger.h"
#include "sdk/core/utils/IRemoteConfigData.h"

#include <fmt/format.h>

#include <memory>

namespace sdk {

template <typename T>
class AbstractRemoteData : public IRemoteConfigData {
public:
    static constexpr bool IsPermanentRecord = true;

    Event<>& Updated() override { return _updated; }
    virtual T& GetInstance() { return static_cast<T&>(*this); }
    void UpdateNotify() override { _updated.Invoke(); }
    std::string_view RemoteDataName() const override { return TypeName<T>(); }
    bool IsPermanent() const override { return T::IsPermanentRecord; }
    const RemoteFields& Fields() const override {
        static const RemoteFields fields = MakeFields();
        return fields;
    }

    // One T, bound in the locator as T.
    static std::shared_ptr<IRemoteConfigData> RegisterInstance(IServiceLocator& locator, ILogger& logger) {
        auto instance = std::make_shared<T>();
        locator.Bind<T>().FromInstance(instance);
        logger.LogInfo(fmt::format("Bind {0}", TypeName<T>()));
        return instance;
    }

private:
    static RemoteFields MakeFields() {
        if constexpr (requires { T::DeclareFields(); })
            return T::DeclareFields();
        else
            return {};
    }

    Event<> _updated;
};

}  // namespace sdk
