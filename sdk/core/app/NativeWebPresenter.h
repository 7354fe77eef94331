#pragma once
// The core's fallback web presenter: there is no in-app web view on this platform, so the page
// goes to the desktop's browser.

#include "sdk/core/app/IWebPresenter.h"

namespace sdk {

class NativeWebPresenter final : public IWebPresenter {
public:
    void ShowPage(std::string_view url) override;
};

}  // namespace sdk

QUORLANE_TYPE(sdk::NativeWebPresenter, sdk::IWebPresenter);
