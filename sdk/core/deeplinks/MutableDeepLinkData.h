#pragma once
// A deep-link record its service writes to: parameters, activation and update events.

#include "sdk/core/deeplinks/IDeepLinkData.h"

#include <string>

namespace sdk {

class MutableDeepLinkData : public IDeepLinkData {
public:
    explicit MutableDeepLinkData(DeepLinkType type) : _type(type) {}

    Event<>& Activated() override { return _activated; }
    Event<>& Updated() override { return _updated; }
    DeepLinkType Type() const override { return _type; }
    bool IsActivated() const override { return _isActivated; }
    const JsonObject& Data() const override { return _data; }
    JsonValue operator[](std::string_view key) const override;

    // Drops the handlers of both events.
    virtual void Dispose();
    virtual void InvokeActivated();
    virtual void InvokeUpdated() { _updated.Invoke(); }
    virtual void SetData(const JsonObject& data) { _data = data; }
    virtual void SetAndSortData(const JsonObject& data);
    virtual void ClearData() { _data.Clear(); }
    void Set(std::string key, JsonValue value) { _data.Set(std::move(key), std::move(value)); }

    // "[DeepLinkData: Type: {0}, IsActivated: {1}, Data: {2}]"
    std::string ToString() const;

private:
    DeepLinkType _type;
    bool _isActivated = false;
    JsonObject _data;
    Event<> _activated;
    Event<> _updated;
};

}  // namespace sdk
