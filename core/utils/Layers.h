#pragma once
// Physics layer numbers of the game's colliders and the masks built from them.

#include <cstdint>
#include <initializer_list>

namespace game {

class Layers {
public:
    static constexpr int Default = 0;
    static constexpr int Hero = 3;
    static constexpr int Destructibles = 7;
    static constexpr int DestructiblesNoPlayer = 8;
    static constexpr int Hay = 9;
    static constexpr int HayJump = 10;
    static constexpr int Booster = 11;  // the boost pick-up's trigger: only the hero meets it
    // The farm's switch line: only the hero meets it.
    static constexpr int AvatarSwitch = 12;
    // The market's buyers, and the market-point and leave zones only they meet.
    static constexpr int Buyer = 13;
    static constexpr int BuyerZone = 14;

    // Bit (layer mod 32) set for every given layer; 0 for none.
    static constexpr uint32_t Mask(std::initializer_list<int> layers) {
        uint32_t mask = 0;
        for (int layer : layers) mask |= 1u << (((layer % 32) + 32) % 32);
        return mask;
    }
    template <typename... L>
    static constexpr uint32_t Mask(L... layers) {
        return Mask({static_cast<int>(layers)...});
    }
};

}  // namespace game
