/*
 * Holds a link's parameters and its activation flag, and raises the events others subscribe to.
 * Changing the data raises nothing by itself: the writer stores first, then calls the Invoke
 * methods.
 */
#include "sdk/core/deeplinks/MutableDeepLinkData.h"

#include "sdk/core/json/JsonUtility.h"

#include <fmt/format.h>

namespace sdk {

JsonValue MutableDeepLinkData::operator[](std::string_view key) const {
    const JsonValue* value = _data.Find(key);
    return value ? *value : JsonValue();
}

void MutableDeepLinkData::Dispose() {
    _activated.Clear();
    _updated.Clear();
}

void MutableDeepLinkData::InvokeActivated() {
    // Set before the handlers run, so they already see IsActivated as true.
    _isActivated = true;
    _activated.Invoke();
}

void MutableDeepLinkData::SetAndSortData(const JsonObject& data) {
    _data = data;
    _data.SortByKey();
}

std::string MutableDeepLinkData::ToString() const {
    return fmt::format("[DeepLinkData: Type: {}, IsActivated: {}, Data: {}]", engine::EnumName(_type),
                       _isActivated ? "True" : "False", JsonUtility::Serialize(JsonValue(_data)));
}

}  // namespace sdk
