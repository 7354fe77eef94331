/*
 * Raises a service's start and outcome events; on Success the outcome event is invoked before the
 * flag is set and OnInitialized is called.
 */
#include "sdk/core/startup/AbstractInitializable.h"

namespace sdk {

void AbstractInitializable::Initialize(bool) {
    _onStart.Invoke(*this);
}

void AbstractInitializable::InvokeOnServiceInitialized(InitializationStatus status) {
    _onInitialized.Invoke(*this, status);
    if (status == InitializationStatus::Success) {
        _isInitialized = true;
        OnInitialized();
    }
}

}  // namespace sdk
