#pragma once
// One product of the store catalogue: its store id and configured price.

#include <string>

namespace game {

struct IapData {
    std::string Bundle;  // store id
    float Price = 0;     // in the store's base currency
};

}  // namespace game
