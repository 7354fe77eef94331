#pragma once
// The hayloft's counter: stored amount, capacity, and its height above the pile.

namespace game {

class IHayloftView {
public:
    virtual ~IHayloftView() = default;

    virtual void SetAmount(int amount) = 0;
    virtual void SetMax(int max) = 0;
    virtual void SetCounterHeight(float value) = 0;
};

}  // namespace game
