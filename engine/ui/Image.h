#pragma once
// A UI picture: a flat colour, a sprite, or a named sprite of the registry (art drawn with
// primitives), tinted by the colour. A filled image shows only a
// part of itself, by `FillAmount` (0..1), for progress bars and radial timers: horizontally
// (origin 0 left, 1 right), vertically (0 bottom, 1 top) or as a 360-degree sweep from its
// centre (origin 0 bottom, 1 right, 2 top, 3 left; clockwise unless told).

#include "engine/ui/Graphic.h"
#include "engine/ui/Sprite.h"

#include <string>
#include <string_view>

#include <glm/vec2.hpp>

#include <memory>
#include <vector>

namespace engine::ui {

struct NamedSprite;

enum class EImageType { Simple = 0, Filled = 3 };
enum class EFillMethod { Horizontal = 0, Vertical = 1, Radial360 = 4 };

class Image : public Graphic {
public:
    Image() = default;
    explicit Image(const glm::vec4& color) { SetColor(color); }

    // --- Picture (no texture: the flat colour)
    const Sprite& GetSprite() const { return _sprite; }
    void SetSprite(Sprite sprite) { _sprite = std::move(sprite); }
    void SetTexture(std::shared_ptr<Texture2D> texture) { _sprite = Sprite{std::move(texture)}; }
    // A sprite of SpriteRegistry::Shared() by name; false (and no named sprite) when unknown.
    bool SetSprite(std::string_view name);
    void SetNamedSprite(const NamedSprite* sprite);
    const NamedSprite* GetNamedSprite() const { return _named; }
    // The named sprite's name, empty when none.
    std::string_view SpriteName() const;

    // --- Filling
    EImageType Type() const { return _type; }
    void SetType(EImageType type) { _type = type; }
    EFillMethod FillMethod() const { return _fillMethod; }
    void SetFillMethod(EFillMethod method) { _fillMethod = method; }
    int FillOrigin() const { return _fillOrigin; }
    void SetFillOrigin(int origin) { _fillOrigin = origin; }
    bool FillClockwise() const { return _fillClockwise; }
    void SetFillClockwise(bool clockwise) { _fillClockwise = clockwise; }
    float FillAmount() const { return _fillAmount; }
    void SetFillAmount(float amount);  // clamped to 0..1

    // The visible part as a convex fan in local space (first point shared by every triangle);
    // empty when nothing shows.
    void VisiblePolygon(std::vector<glm::vec2>& out) const;

    // Rounded corners (canvas units) for a flat, unfilled picture; drawn upright like a text.
    float CornerRadius() const { return _cornerRadius; }
    void SetCornerRadius(float radius) { _cornerRadius = radius > 0.0f ? radius : 0.0f; }

    void Draw(const UiDrawContext& context) const override;

private:
    void DrawNamed(const UiDrawContext& context, const glm::vec4& colour) const;

    Sprite _sprite;
    const NamedSprite* _named = nullptr;
    EImageType _type = EImageType::Simple;
    EFillMethod _fillMethod = EFillMethod::Horizontal;
    int _fillOrigin = 0;
    bool _fillClockwise = true;
    float _fillAmount = 1.0f;
    float _cornerRadius = 0.0f;
};

}  // namespace engine::ui
