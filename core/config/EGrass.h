#pragma once
// Grass types of the islands: every grass block, hay piece and cut texel carries one.
// Values are stored (saves, island data files) and logged: never renumber.

#include "engine/text/EnumNames.h"

#include <cstdint>

namespace game {

enum class EGrass : int32_t {
    None = 0,
    Green = 100,
    Yellow = 200,
    Blue = 300,
    Cyan = 400,
    Orange = 500,
    Red = 600,
    Purple = 700,
    Violet = 800,
    Azure = 900,
    Lemon = 1000,
    LightGreen = 1100,
    Pink = 1200,
    Carrot = 1300,
    DeepBlue = 1400,
    Emerald = 1500,
    Bordeaux = 1600,
    Plum = 1700,
    Brown = 1800,
    Gray = 1900,
    DarkGray = 2000,
};

}  // namespace game

// In the enumeration's order: code that walks every type (e.g. seeding per-type counters) relies on it.
template <>
struct engine::EnumNames<game::EGrass> {
    using E = game::EGrass;
    static constexpr engine::EnumEntry<E> Entries[] = {
        {E::None, "None"},         {E::Green, "Green"},   {E::Yellow, "Yellow"},     {E::Blue, "Blue"},
        {E::Cyan, "Cyan"},         {E::Orange, "Orange"}, {E::Red, "Red"},           {E::Purple, "Purple"},
        {E::Violet, "Violet"},     {E::Azure, "Azure"},   {E::Lemon, "Lemon"},       {E::LightGreen, "LightGreen"},
        {E::Pink, "Pink"},         {E::Carrot, "Carrot"}, {E::DeepBlue, "DeepBlue"}, {E::Emerald, "Emerald"},
        {E::Bordeaux, "Bordeaux"}, {E::Plum, "Plum"},     {E::Brown, "Brown"},       {E::Gray, "Gray"},
        {E::DarkGray, "DarkGray"},
    };
};
