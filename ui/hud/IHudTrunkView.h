#pragma once
// The trunk fill bar: "n / m", its fill, the full pulse and the endless look under the boost.

#include <string>

namespace game {

class IHudTrunkView {
public:
    virtual ~IHudTrunkView() = default;
    virtual void SetTrunkActive(bool state) = 0;
    virtual void SetTrunkFillRate(float value) = 0;
    virtual void SetTrunkFillText(std::string text) = 0;
    virtual void PlayTrunkFull() = 0;
    virtual void SetTrunkInfiniteState(bool state) = 0;
    virtual void SetTrunkCommonState(bool state) = 0;
};

}  // namespace game
