/*
 * Keeps a texture matched to the shown rectangle, fills it through the colour function when there
 * is one, then derives the view size. Single pixels can be set between refreshes, but a refresh
 * with a colour function paints over them.
 */
#include "world/grid/PixelMap.h"

#include "world/grid/RectIterator.h"

#include <algorithm>

namespace game {

PixelMap::PixelMap() {
    _texture.Width = 1;
    _texture.Height = 1;
    _texture.Pixels.assign(1, engine::Color32{255, 255, 255, 255});
}

void PixelMap::Set(glm::ivec2 pos, engine::Color32 colour) {
    const glm::ivec2 p = pos - _rect.min;
    if (p.x < 0 || p.y < 0 || p.x >= _texture.Width || p.y >= _texture.Height) return;
    _texture.Pixels[_texture.Index(p.x, p.y)] = colour;
}

void PixelMap::Refresh() {
    SetTexture();
    SetScale();
}

void PixelMap::SetTexture() {
    // Resizing clears the pixels; at an unchanged size they stay, so without a colour function
    // earlier Set calls survive a refresh.
    if (_texture.Width != _rect.size.x || _texture.Height != _rect.size.y) {
        _texture.Width = std::max(0, _rect.size.x);
        _texture.Height = std::max(0, _rect.size.y);
        _texture.Pixels.assign(static_cast<size_t>(_texture.Width) * static_cast<size_t>(_texture.Height), {});
    }
    // The sprite always spans the whole texture, pivot (0, 0): a resize makes a new one.
    _hasSprite = true;
    if (_getColor)
        for (glm::ivec2 p : RectIteratorExt::Iterate(_rect)) {
            const glm::ivec2 l = p - _rect.min;
            _texture.Pixels[_texture.Index(l.x, l.y)] = _getColor(p);
        }
    ApplyTexture();
}

void PixelMap::SetScale() {
    // Each side is capped separately: 30 cells at scale 10 in a parent 200 wide give 200, not 300.
    _viewSize = {std::min(_scale * static_cast<float>(_rect.size.x), _parentSize.x),
                 std::min(_scale * static_cast<float>(_rect.size.y), _parentSize.y)};
}

void PixelMap::RefreshSafe() {
    if (!_getColor) return;
    SetTexture();
    SetScale();
}

}  // namespace game
