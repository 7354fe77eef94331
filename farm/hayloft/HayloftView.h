/*
 * Holds the counter's two texts and moves its sign. The texts are refreshed when an amount or
 * maximum is set, and the sign's height is the value passed in plus a fixed offset given in
 * Configure.
 */
#pragma once
// The hayloft's counter sign: "amount" and "max" as plain integers, lifted to stay above the pile.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/di/Interfaces.h"
#include "farm/hayloft/IHayloftView.h"

#include <string>

namespace engine {
class Transform;
}

namespace game {

class HayloftView : public engine::Component, public IHayloftView {
public:
    using Interfaces = engine::di::Interfaces<IHayloftView>;

    void Configure(engine::Ref<engine::Transform> counter, float counterVerticalOffset);

    void SetAmount(int amount) override { _amountText = std::to_string(amount); }
    void SetMax(int max) override { _maxText = std::to_string(max); }
    void SetCounterHeight(float value) override;

    const std::string& AmountText() const { return _amountText; }
    const std::string& MaxText() const { return _maxText; }
    // May be null, which SetCounterHeight treats as nothing to move.
    engine::Transform* Counter() const { return _counter.Get(); }

private:
    float _counterVerticalOffcet = 0.0f;
    engine::Ref<engine::Transform> _counter;
    // Empty until the first SetAmount, as the maximum is until SetMax.
    std::string _amountText;
    std::string _maxText;
};

}  // namespace game
