#include "sdk/core/app/NativeWebPresenter.h"

#include "sdk/core/Quorlane.h"

namespace sdk {

void NativeWebPresenter::ShowPage(std::string_view url) {
    Quorlane::Logger().LogWarning("[WebPresenter] No in-app web view on this platform; not shown: " + std::string(url));
}

}  // namespace sdk
