#pragma once
// Shows a rectangle of grid cells as a picture: paints each cell through a colour function into
// its own CPU texture and sizes its view at `_scale` screen units per cell, never larger than its
// parent. A debugging view; nothing in play uses it.

#include "world/grid/IMap.h"
#include "world/grid/IPixelMap.h"
#include "world/grid/RectInt.h"

#include <glm/vec2.hpp>

#include <cstddef>
#include <functional>
#include <vector>

namespace game {

// RGBA8 pixels, row 0 first (the lowest cell row), x fastest. Uploads counts ApplyTexture calls.
struct PixelTexture {
    int Width = 0;
    int Height = 0;
    std::vector<engine::Color32> Pixels;
    int Uploads = 0;

    engine::Color32 At(int x, int y) const { return Pixels[Index(x, y)]; }
    size_t Index(int x, int y) const {
        return static_cast<size_t>(y) * static_cast<size_t>(Width) + static_cast<size_t>(x);
    }
};

class PixelMap : public IPixelMap {
public:
    using ColorFn = std::function<engine::Color32(glm::ivec2)>;

    // A 1 x 1 texture and a white tint, as a fresh view.
    PixelMap();

    const PixelTexture& Texture() const override { return _texture; }
    void Set(glm::ivec2 pos, engine::Color32 colour) override;
    // Shows `map` (its whole rectangle) through a colour per cell value, and repaints at once. The
    // view reads the map on every refresh: the map must outlive it.
    template <typename T, typename CellToColor>
    void Set(const IMap<T>& map, CellToColor cellToColor) {
        _rect = map.Rect();
        _getColor = [&map, cellToColor](glm::ivec2 p) { return cellToColor(map.Get(p)); };
        Refresh();
    }
    void SetView(const RectInt& rect, ColorFn getColor) {
        _rect = rect;
        _getColor = std::move(getColor);
    }
    void Refresh() override;
    void Disable() override { ShowHide(false); }
    void Toggle() override { ShowHide(!_active); }
    void ApplyTexture() override { ++_texture.Uploads; }

    glm::ivec2 Size() const { return _rect.size; }
    void ShowHide(bool show) { _active = show; }
    bool IsActive() const { return _active; }
    void SetTexture();
    void SetScale();
    // The editor's refresh: only when a colour function is set.
    void RefreshSafe();

    void SetScaleFactor(float scale) { _scale = scale; }
    void SetParentSize(glm::vec2 size) { _parentSize = size; }
    glm::vec2 ViewSize() const { return _viewSize; }
    bool HasSprite() const { return _hasSprite; }

private:
    float _scale = 10;
    RectInt _rect;
    ColorFn _getColor;
    PixelTexture _texture;
    bool _hasSprite = false;
    bool _active = true;
    glm::vec2 _parentSize{0, 0};
    glm::vec2 _viewSize{0, 0};
};

}  // namespace game
