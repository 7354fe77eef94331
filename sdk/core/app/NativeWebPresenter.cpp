#include "sdk/core/app/NativeWebPresenter.h"

#include "engine/platform/UrlOpener.h"
#include "sdk/core/Quorlane.h"

namespace sdk {

// No in-app web view here: the page goes to the desktop's opener (never through a shell).
void NativeWebPresenter::ShowPage(std::string_view url) {
    static engine::UrlOpener opener;
    if (!opener.OpenUrl(url))
        Quorlane::Logger().LogWarning("[WebPresenter] The page could not be opened: " + std::string(url));
}

}  // namespace sdk
