#pragma once
// Shows a page in the in-app web view. The web presenter module provides the real one; the core
// binds its native fallback when no module did.

#include "sdk/core/locator/TypeInfo.h"

#include <string_view>

namespace sdk {

class IWebPresenter {
public:
    virtual ~IWebPresenter() = default;
    virtual void ShowPage(std::string_view url) = 0;
};

}  // namespace sdk

QUORLANE_TYPE(sdk::IWebPresenter);
