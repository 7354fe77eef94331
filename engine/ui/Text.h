#pragma once
// A UI text in the DejaVu font: the text (UTF-8), its size in canvas units, colour and alignment
// in its rectangle. Long lines wrap at word breaks to the rectangle's width unless wrapping is
// off; text that does not fit runs over the rectangle's edge rather than being cut, unless it is
// set to shrink to fit. Texts are drawn upright in their rectangle's screen box: scale applies, a
// rotation does not.

#include "engine/ui/Graphic.h"

#include <string>

namespace engine::ui {

enum class ETextAnchor {
    UpperLeft = 0,
    UpperCenter = 1,
    UpperRight = 2,
    MiddleLeft = 3,
    MiddleCenter = 4,
    MiddleRight = 5,
    LowerLeft = 6,
    LowerCenter = 7,
    LowerRight = 8,
};

class Text : public Graphic {
public:
    Text() = default;
    explicit Text(std::string text, float fontSize = 48.0f) : _text(std::move(text)), _fontSize(fontSize) {}

    const std::string& GetText() const { return _text; }
    void SetText(std::string text) { _text = std::move(text); }
    float FontSize() const { return _fontSize; }
    void SetFontSize(float size) { _fontSize = size > 0.0f ? size : 1.0f; }
    ETextAnchor Alignment() const { return _alignment; }
    void SetAlignment(ETextAnchor alignment) { _alignment = alignment; }
    bool Wrap() const { return _wrap; }
    void SetWrap(bool wrap) { _wrap = wrap; }
    // Draws smaller than the set size where the wrapped text would run out of its rectangle.
    bool ShrinkToFit() const { return _shrinkToFit; }
    void SetShrinkToFit(bool shrink) { _shrinkToFit = shrink; }

    // DejaVu Sans Bold instead of the regular face.
    bool Bold() const { return _bold; }
    void SetBold(bool bold) { _bold = bold; }
    // A rim of `width` canvas units around the glyphs, so a text reads over the 3D scene.
    void SetOutline(const glm::vec4& colour, float width) {
        _outlineColour = colour;
        _outlineWidth = width > 0.0f ? width : 0.0f;
    }
    float OutlineWidth() const { return _outlineWidth; }

    void Draw(const UiDrawContext& context) const override;

private:
    std::string _text;
    float _fontSize = 48.0f;
    ETextAnchor _alignment = ETextAnchor::MiddleCenter;
    bool _wrap = true;
    bool _shrinkToFit = false;
    bool _bold = false;
    glm::vec4 _outlineColour{0.0f, 0.0f, 0.0f, 1.0f};
    float _outlineWidth = 0.0f;
};

}  // namespace engine::ui
