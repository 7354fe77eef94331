#pragma once
// A grass layout: areas filled in list order. Designers name each scheme so islands can pin one.

#include "core/config/GrassAreaInput.h"

#include <string>
#include <vector>

namespace game {

struct GrassGenScheme {
    std::string Name;
    std::vector<GrassAreaInput> Grass;

    // How many distinct Type values the areas name.
    int DistinctTypes() const;
};

void ReadFields(engine::RecordReader& r, GrassGenScheme& s);

}  // namespace game
