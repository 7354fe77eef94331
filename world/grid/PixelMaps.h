#pragma once
// Creates pixel map views on request and keeps them; each new view sits in this container's
// canvas area.

#include "world/grid/PixelMap.h"

#include <glm/vec2.hpp>

#include <memory>
#include <vector>

namespace game {

class IPixelMaps {
public:
    virtual ~IPixelMaps() = default;
    virtual PixelMap& Add() = 0;
};

class PixelMaps : public IPixelMaps {
public:
    explicit PixelMaps(glm::vec2 canvasSize = {0, 0}) : _canvasSize(canvasSize) {}

    PixelMap& Add() override {
        auto view = std::make_unique<PixelMap>();
        view->SetParentSize(_canvasSize);
        _pixelMaps.push_back(std::move(view));
        return *_pixelMaps.back();
    }
    size_t Count() const { return _pixelMaps.size(); }

private:
    glm::vec2 _canvasSize;
    std::vector<std::unique_ptr<PixelMap>> _pixelMaps;
};

}  // namespace game
