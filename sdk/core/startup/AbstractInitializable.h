#pragma once
// Base of an asynchronously starting service: Initialize announces the start (call the base
// first when overriding), InvokeOnServiceInitialized reports the outcome; Success also marks the
// service initialized and calls OnInitialized.

#include "sdk/core/startup/IInitializable.h"

namespace sdk {

class AbstractInitializable : public IInitializable {
public:
    Event<IInitializable&>& OnServiceInitializationStart() override { return _onStart; }
    Event<IInitializable&, InitializationStatus>& OnServiceInitialized() override { return _onInitialized; }
    int Priority() const override { return 0; }
    bool IsInitialized() const override { return _isInitialized; }
    void Initialize(bool isTrackingEnabled) override;

protected:
    virtual void OnInitialized() {}
    void InvokeOnServiceInitialized(InitializationStatus status);

private:
    Event<IInitializable&> _onStart;
    Event<IInitializable&, InitializationStatus> _onInitialized;
    bool _isInitialized = false;
};

}  // namespace sdk
