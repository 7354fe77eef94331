#pragma once
// Base of the records the remote configuration fills; owners listen to Updated to re-read them.

#include "sdk/core/utils/IRemoteConfigData.h"

namespace sdk {

class AbstractRemoteData : public IRemoteConfigData {
public:
    Event<>& Updated() override { return _updated; }
    void UpdateNotify() { _updated.Invoke(); }

private:
    Event<> _updated;
};

}  // namespace sdk
