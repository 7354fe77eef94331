/*
 * Turns an image's state into ImGui draw calls, given its sprite, tint and fill settings. Draw
 * picks one of three routes: a named sprite with its own draw function goes to DrawNamed, a whole
 * untextured picture with a corner radius becomes a rounded box, and the rest is a triangle fan
 * built by VisiblePolygon. VisiblePolygon works in the rectangle's local space, so both Draw and
 * DrawNamed carry its points through the world matrix and then ToImGui. Fill settings matter only
 * while the type is Filled and the amount is below 1.
 */
#include "engine/ui/Image.h"

#include "engine/core/Transform.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SpriteRegistry.h"
#include "engine/ui/UiDrawContext.h"

#include <imgui.h>

#include <glm/common.hpp>

#include <algorithm>
#include <array>
#include <cfloat>
#include <cmath>

namespace engine::ui {

namespace {
constexpr float kPi = 3.14159265358979f;

// Where the ray from the centre at `angle` leaves the square [-1, 1]^2.
glm::vec2 SquarePoint(float angle) {
    // Dividing by the larger component puts that coordinate on an edge: 45 degrees gives (1, 1),
    // 30 degrees about (1, 0.58). The larger of |cos| and |sin| is at least about 0.7, so the
    // divisor cannot be zero.
    const glm::vec2 d(std::cos(angle), std::sin(angle));
    return d / std::max(std::abs(d.x), std::abs(d.y));
}
}  // namespace

bool Image::SetSprite(std::string_view name) {
    const NamedSprite* sprite = SpriteRegistry::Shared().Find(name);
    SetNamedSprite(sprite);
    return sprite != nullptr;
}

// Keeps the pointer itself, so the named sprite must outlive its use here. A null sprite, or one
// with a draw function, also empties _sprite, so after an unknown name the image falls back to its
// flat colour.
void Image::SetNamedSprite(const NamedSprite* sprite) {
    _named = sprite;
    _sprite = sprite && !sprite->draw ? sprite->texture : Sprite{};
}

std::string_view Image::SpriteName() const {
    return _named ? std::string_view(_named->name) : std::string_view();
}

void Image::SetFillAmount(float amount) {
    _fillAmount = std::clamp(amount, 0.0f, 1.0f);
}

void Image::VisiblePolygon(std::vector<glm::vec2>& out) const {
    out.clear();
    const RectTransform* rect = Rect();
    if (!rect) return;
    const ui::Rect r = rect->GetRect();
    const glm::vec2 lo = r.Min(), hi = r.Max();
    if (_type != EImageType::Filled || _fillAmount >= 1.0f) {
        out = {lo, {lo.x, hi.y}, hi, {hi.x, lo.y}};
        return;
    }
    if (_fillAmount <= 0.0f) return;

    if (_fillMethod == EFillMethod::Horizontal || _fillMethod == EFillMethod::Vertical) {
        // The axis index lets one piece of code cut either way: the rectangle keeps its full
        // extent on the other axis. A 200 wide rectangle at 0.25 keeps 50 units, measured from the
        // left for origin 0 and from the right for origin 1.
        const int axis = _fillMethod == EFillMethod::Horizontal ? 0 : 1;
        glm::vec2 a = lo, b = hi;
        const float length = (hi[axis] - lo[axis]) * _fillAmount;
        if (_fillOrigin == 1) {
            a[axis] = hi[axis] - length;
        } else {
            b[axis] = lo[axis] + length;
        }
        out = {a, {a.x, b.y}, b, {b.x, a.y}};
        return;
    }

    // Radial: a fan from the centre over the swept part of the rectangle's edge, worked out on
    // the unit square and stretched to the rectangle.
    static constexpr float kStart[] = {-kPi / 2, 0.0f, kPi / 2, kPi};
    // Angles run counter-clockwise from the right because y points up, so the table reads bottom,
    // right, top, left. An origin outside 0..3 is clamped to keep the index valid.
    const float start = kStart[std::clamp(_fillOrigin, 0, 3)];
    // A clockwise sweep is negative for the same reason.
    const float sweep = 2.0f * kPi * _fillAmount * (_fillClockwise ? -1.0f : 1.0f);
    const glm::vec2 centre = r.Center(), half = r.size * 0.5f;
    auto toRect = [&](const glm::vec2& p) { return centre + p * half; };
    out.push_back(centre);
    out.push_back(toRect(SquarePoint(start)));
    // The square's corners sit at odd multiples of 45 degrees; every one passed is a vertex.
    const float step = kPi / 2;
    const float end = start + sweep;
    if (sweep < 0) {
        // Begins at the nearest corner at or below the start angle and steps down. From the bottom
        // (-90 degrees) at amount 0.5 the sweep ends at -270, so the corners at -135 and -225 are
        // added: with the centre and both end points that makes five points.
        for (float c = std::floor((start - kPi / 4) / step) * step + kPi / 4; c > end; c -= step)
            if (c < start) out.push_back(toRect(SquarePoint(c)));
    } else {
        // The mirror of the loop above: rounds up to the first corner and steps upwards until the
        // end angle.
        for (float c = std::ceil((start - kPi / 4) / step) * step + kPi / 4; c < end; c += step)
            if (c > start) out.push_back(toRect(SquarePoint(c)));
    }
    out.push_back(toRect(SquarePoint(end)));
}

void Image::Draw(const UiDrawContext& context) const {
    const RectTransform* rect = Rect();
    if (!rect || !context.list) return;
    const glm::vec4 colour = DrawColor(context);
    if (colour.a <= 0.0f) return;
    if (_named && _named->draw) {
        DrawNamed(context, colour);
        return;
    }
    // The rounded box cannot show a partial fill or a texture, so those cases go on to the polygon
    // below.
    const bool whole = _type != EImageType::Filled || _fillAmount >= 1.0f;
    if (_cornerRadius > 0.0f && whole && !_sprite.texture) {
        std::array<glm::vec3, 4> corners;
        rect->GetWorldCorners(corners);
        // The box around the four projected corners, taken with min and max so that their order on
        // screen does not matter.
        glm::vec2 lo(FLT_MAX), hi(-FLT_MAX);
        for (const auto& c : corners) {
            const glm::vec2 p = context.ToImGui(c);
            lo = glm::min(lo, p);
            hi = glm::max(hi, p);
        }
        const float height = rect->GetRect().size.y;
        // Turns the radius from canvas units into ImGui's: a rectangle 50 high that covers 100 on
        // screen scales a radius of 8 to 16. A zero height would divide by zero, hence the
        // fallback of 1.
        const float scale = height > 0.0f ? (hi.y - lo.y) / height : 1.0f;
        // Capped at half the shorter side, where the two arcs on that side meet.
        const float radius = std::min(_cornerRadius * scale, std::min(hi.x - lo.x, hi.y - lo.y) * 0.5f);
        context.list->AddRectFilled(ImVec2(lo.x, lo.y), ImVec2(hi.x, hi.y), context.Pack(colour), radius);
        return;
    }
    // Kept between calls so that drawing does not allocate for each image; VisiblePolygon clears
    // it first.
    static thread_local std::vector<glm::vec2> polygon;
    VisiblePolygon(polygon);
    if (polygon.size() < 3) return;

    const ui::Rect r = rect->GetRect();
    void* texture = _sprite.texture ? context.TextureId(_sprite.texture) : nullptr;
    // Without a texture the vertices sample the font atlas's white pixel, so the vertex colour
    // comes through unchanged and the list's current texture can stay bound.
    const ImVec2 white = ImGui::GetFontTexUvWhitePixel();
    const glm::mat4 toWorld = GetTransform().LocalToWorldMatrix();
    const ImU32 packed = context.Pack(colour);

    ImDrawList& list = *context.list;
    // Comes before the reserve, since a texture change can open a new draw command and the
    // reserved indices are counted on the current one.
    if (texture) list.PushTextureID(texture);
    const int n = static_cast<int>(polygon.size());
    // After the reserve: a long list may start a new vertex block there and restart the count.
    list.PrimReserve((n - 2) * 3, n);
    const auto base = static_cast<ImDrawIdx>(list._VtxCurrentIdx);
    for (const glm::vec2& p : polygon) {
        const glm::vec2 screen = context.ToImGui(glm::vec3(toWorld * glm::vec4(p, 0.0f, 1.0f)));
        ImVec2 uv = white;
        if (texture) {
            // Measured against the whole rectangle, not the visible part, so a partial fill crops
            // the picture instead of squeezing it. The lower bound avoids dividing by a zero size.
            const glm::vec2 t = (p - r.Min()) / glm::max(r.size, glm::vec2(1e-6f));
            // Texture row 0 is the bottom row, and ImGui's v runs along the rows.
            uv = ImVec2(_sprite.uv.x + (_sprite.uv.z - _sprite.uv.x) * t.x,
                        _sprite.uv.y + (_sprite.uv.w - _sprite.uv.y) * t.y);
        }
        list.PrimWriteVtx(ImVec2(screen.x, screen.y), uv, packed);
    }
    // Every triangle shares the first point: five points give 0-1-2, 0-2-3 and 0-3-4. The nine
    // indices written must match the reserved (n - 2) * 3.
    for (int i = 1; i + 1 < n; ++i) {
        list.PrimWriteIdx(base);
        list.PrimWriteIdx(static_cast<ImDrawIdx>(base + i));
        list.PrimWriteIdx(static_cast<ImDrawIdx>(base + i + 1));
    }
    if (texture) list.PopTextureID();
}

// Art drawn with primitives into the rect's box; a horizontal or vertical fill cuts it by a clip
// rectangle (a radial fill shows it whole).
void Image::DrawNamed(const UiDrawContext& context, const glm::vec4& colour) const {
    // Not checked for null here, because Draw has already checked the rectangle, the draw list and
    // the draw function.
    const RectTransform* rect = Rect();
    std::array<glm::vec3, 4> corners;
    rect->GetWorldCorners(corners);  // bottom-left, top-left, top-right, bottom-right
    std::array<glm::vec2, 4> p;
    for (size_t i = 0; i < 4; ++i) p[i] = context.ToImGui(corners[i]);
    SpriteBox box;
    // The centre is the middle of a diagonal and the axes are half the bottom and left edges, so
    // the art follows the rectangle's rotation and scale.
    box.centre = (p[0] + p[2]) * 0.5f;
    box.axisX = (p[3] - p[0]) * 0.5f;
    box.axisY = (p[1] - p[0]) * 0.5f;
    if (box.Radius() <= 0.0f) return;

    bool clipped = false;
    if (_type == EImageType::Filled && _fillAmount < 1.0f && _fillMethod != EFillMethod::Radial360) {
        static thread_local std::vector<glm::vec2> polygon;
        VisiblePolygon(polygon);
        // A fill of 0 gives no polygon, so nothing is drawn and no clip is pushed.
        if (polygon.size() < 3) return;
        const glm::mat4 toWorld = GetTransform().LocalToWorldMatrix();
        glm::vec2 lo(FLT_MAX), hi(-FLT_MAX);
        for (const glm::vec2& q : polygon) {
            const glm::vec2 s = context.ToImGui(glm::vec3(toWorld * glm::vec4(q, 0.0f, 1.0f)));
            lo = glm::min(lo, s);
            hi = glm::max(hi, s);
        }
        // The last argument intersects with the clip already in force, so the art cannot escape an
        // outer one. The clip is upright, so for a rotated image it is the box around the visible
        // part.
        context.list->PushClipRect(ImVec2(lo.x, lo.y), ImVec2(hi.x, hi.y), true);
        clipped = true;
    }
    _named->draw(*context.list, box, colour);
    if (clipped) context.list->PopClipRect();
}

}  // namespace engine::ui
