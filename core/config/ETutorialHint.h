/*
 * Gives each tutorial hint a stable number and a text through engine::EnumNames. The number only
 * identifies the hint and does not express its priority.
 */
#pragma once
// Hints of the tutorial, grouped by priority in the tutorial record.
// Values are stored and logged: never renumber.

#include "engine/text/EnumNames.h"

#include <cstdint>

namespace game {

enum class ETutorialHint : int32_t {
    None = 0,
    ToUnload = 1,
    ToUpgrade = 2,
    ToMap = 3,
    BuyUpgrade = 4,
    MapTransition = 5,
    Move = 6,
    ToIslandArrows = 7,
    ToMapArrows = 8,
    ToHayloft = 9,
    ToHenhouse = 10,
    ToMarket = 11,
    ToFarmUpgrade = 12,
    BuyHenhouseUpgrade = 13,
    LookAtNewChicken = 14,
    // Hints for one target are not adjacent: the map has ToMap 3, ToMapArrows 8, ToMapCamera 15
    // and ToMapPath 17. A range comparison therefore cannot select them; list them one by one.
    ToMapCamera = 15,
    MapScreenBlock = 16,
    ToMapPath = 17,
    ToUpgradePath = 18,
    ToUnloadPath = 19,
};

}  // namespace game

template <>
struct engine::EnumNames<game::ETutorialHint> {
    using E = game::ETutorialHint;
    // Rows follow the enumerators one for one, from None to ToUnloadPath. Add a row with each new
    // hint, since the compiler does not report one left out.
    static constexpr engine::EnumEntry<E> Entries[] = {
        {E::None, "None"},
        {E::ToUnload, "ToUnload"},
        {E::ToUpgrade, "ToUpgrade"},
        {E::ToMap, "ToMap"},
        {E::BuyUpgrade, "BuyUpgrade"},
        {E::MapTransition, "MapTransition"},
        {E::Move, "Move"},
        {E::ToIslandArrows, "ToIslandArrows"},
        {E::ToMapArrows, "ToMapArrows"},
        {E::ToHayloft, "ToHayloft"},
        {E::ToHenhouse, "ToHenhouse"},
        {E::ToMarket, "ToMarket"},
        {E::ToFarmUpgrade, "ToFarmUpgrade"},
        {E::BuyHenhouseUpgrade, "BuyHenhouseUpgrade"},
        {E::LookAtNewChicken, "LookAtNewChicken"},
        {E::ToMapCamera, "ToMapCamera"},
        {E::MapScreenBlock, "MapScreenBlock"},
        {E::ToMapPath, "ToMapPath"},
        {E::ToUpgradePath, "ToUpgradePath"},
        {E::ToUnloadPath, "ToUnloadPath"},
    };
};
