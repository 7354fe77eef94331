#pragma once
// Sub-modules of the attribution module: each bound one is installed, given the debug flag and
// the listener, and initialised and started with the SDK.

#include "sdk/core/locator/TypeInfo.h"

#include <memory>

namespace sdk {

class IAppsFlyerListener;

class IAppsFlyerModule {
public:
    virtual ~IAppsFlyerModule() = default;
    virtual void Install() = 0;
    virtual void Init() = 0;
    virtual void Start() = 0;
    virtual void SetDebug(bool debug) = 0;
    virtual void SetAppsFlyerListener(std::shared_ptr<IAppsFlyerListener> listener) = 0;
};

class AbstractAppsFlyerModule : public IAppsFlyerModule {
public:
    // Logs "<type name> install".
    void Install() override;
    void Init() override {}
    void Start() override {}
    void SetDebug(bool) override {}
    void SetAppsFlyerListener(std::shared_ptr<IAppsFlyerListener> listener) override {
        _listener = std::move(listener);
    }

protected:
    virtual std::string_view TypeName() const = 0;
    const std::shared_ptr<IAppsFlyerListener>& Listener() const { return _listener; }

private:
    std::shared_ptr<IAppsFlyerListener> _listener;
};

class MainAppsFlyerModule final : public AbstractAppsFlyerModule {
protected:
    std::string_view TypeName() const override { return "MainAppsFlyerModule"; }
};

}  // namespace sdk

QUORLANE_TYPE(sdk::IAppsFlyerModule);
QUORLANE_TYPE(sdk::MainAppsFlyerModule, sdk::IAppsFlyerModule);
