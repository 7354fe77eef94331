/*
 * Draws the interface's icons and panels from filled shapes and lines, and files the drawing
 * functions under names in the shared sprite registry. The drawers work in a unit square around
 * the box's centre, with u to the right and v up; SpriteBox::At turns such a point into draw-list
 * coordinates, and circle radii are multiples of box.Radius(). Later shapes cover earlier ones, so
 * the order of calls inside a drawer matters. Lookups go through UiSprites::Registry(), which
 * registers the art on its first call, so no separate set-up step is needed.
 */
#include "ui/widgets/UiSprites.h"

#include "engine/core/Log.h"
#include "engine/ui/Image.h"
#include "engine/ui/SpriteRegistry.h"
#include "hero/prefab/HeroPrefab.h"

#include <imgui.h>
#include <glm/geometric.hpp>

#include <algorithm>
#include <array>
#include <cmath>

namespace game {

namespace {

using engine::ui::SpriteBox;
constexpr float kPi = 3.14159265358979f;

// Multiplies each channel by the tint, so a white tint keeps the art's own colours, and clamps the
// product because a tint may lie outside 0 to 1.
ImU32 Col(const glm::vec4& tint, float r, float g, float b, float a = 1.0f) {
    return ImGui::ColorConvertFloat4ToU32(ImVec4(std::clamp(r * tint.r, 0.0f, 1.0f), std::clamp(g * tint.g, 0.0f, 1.0f),
                                                 std::clamp(b * tint.b, 0.0f, 1.0f),
                                                 std::clamp(a * tint.a, 0.0f, 1.0f)));
}

// The tint itself, lightened or darkened: for art drawn in the image colour.
ImU32 Shade(const glm::vec4& tint, float factor, float alpha = 1.0f) {
    // From 1 upwards the factor moves the channel towards white, below 1 it scales it towards
    // black: 0.5 becomes 0.675 at 1.35 and 0.35 at 0.7.
    auto f = [&](float c) { return factor >= 1.0f ? c + (1.0f - c) * (factor - 1.0f) : c * factor; };
    // The colour already contains the tint, so only the tint's alpha is passed on; passing the
    // whole tint would multiply the colour in twice.
    return Col(glm::vec4(1.0f, 1.0f, 1.0f, tint.a), f(tint.r), f(tint.g), f(tint.b), alpha);
}

ImVec2 V(const glm::vec2& p) {
    return ImVec2(p.x, p.y);
}

// The box's turn, so round art (spinner dots) follows a rotating rect.
float Angle(const SpriteBox& box) {
    // Window y grows downwards, so y is negated to give an angle that grows counter-clockwise on
    // screen.
    return std::atan2(-box.axisX.y, box.axisX.x);
}

// The centre follows the box's axes but the radius is a single scalar, so the disc stays round
// even in a stretched rect.
void Circle(ImDrawList& list, const SpriteBox& box, float u, float v, float radius, ImU32 colour) {
    list.AddCircleFilled(V(box.At(u, v)), radius * box.Radius(), colour, 32);
}

// A filled polygon of unit-square points: a fan from its first point (convex shapes), or from
// `centre` (stars).
template <size_t N>
void Fan(ImDrawList& list, const SpriteBox& box, const std::array<glm::vec2, N>& points, glm::vec2 centre,
         ImU32 colour) {
    // The modulo joins the last point back to the first. When the centre is points[0], the first
    // and last triangles have no area and the remaining ones cover the convex shape.
    for (size_t i = 0; i < N; ++i) {
        const glm::vec2& a = points[i];
        const glm::vec2& b = points[(i + 1) % N];
        list.AddTriangleFilled(V(box.At(centre.x, centre.y)), V(box.At(a.x, a.y)), V(box.At(b.x, b.y)), colour);
    }
}

// Expects the points in order around the shape without repeating the first, since the closed flag
// adds the last edge. The width is a multiple of the box's radius, so the line scales with the
// icon.
template <size_t N>
void Outline(ImDrawList& list, const SpriteBox& box, const std::array<glm::vec2, N>& points, ImU32 colour,
             float width) {
    std::array<ImVec2, N> screen;
    for (size_t i = 0; i < N; ++i) screen[i] = V(box.At(points[i].x, points[i].y));
    list.AddPolyline(screen.data(), static_cast<int>(N), colour, ImDrawFlags_Closed, width * box.Radius());
}

// Goes counter-clockwise from the top in steps of 36 degrees, even points being tips and odd ones
// notches. With outer 1 and centre (0, -0.06) the first tip is at (0, 0.94).
std::array<glm::vec2, 10> StarPoints(float outer, float inner, glm::vec2 centre) {
    std::array<glm::vec2, 10> points;
    for (int i = 0; i < 10; ++i) {
        const float a = kPi / 2.0f + static_cast<float>(i) * kPi / 5.0f;
        const float r = (i % 2 == 0) ? outer : inner;
        points[static_cast<size_t>(i)] = centre + glm::vec2(std::cos(a), std::sin(a)) * r;
    }
    return points;
}

// The face covers all but the outer 0.14 of the dark disc, which is left showing as the coin's
// rim.
void DrawCoin(ImDrawList& list, const SpriteBox& box, const glm::vec4& t) {
    Circle(list, box, 0, 0, 1.0f, Col(t, 0.69f, 0.44f, 0.06f));
    Circle(list, box, 0, 0, 0.86f, Col(t, 1.0f, 0.78f, 0.16f));
    list.AddCircle(V(box.centre), 0.62f * box.Radius(), Col(t, 0.84f, 0.59f, 0.08f), 32, 0.1f * box.Radius());
    Circle(list, box, -0.3f, 0.32f, 0.16f, Col(t, 1.0f, 0.96f, 0.78f));
}

void DrawGem(ImDrawList& list, const SpriteBox& box, const glm::vec4& t) {
    const glm::vec2 top(0, 1), left(-0.9f, 0.25f), right(0.9f, 0.25f), bottom(0, -1), mid(0, 0.25f);
    const std::array<glm::vec2, 4> body{top, right, bottom, left};
    // The body is painted first; the light upper right and dark lower left facets then cover parts
    // of it, and the remainder shows the middle colour. The outline comes last to cover the
    // facets' edges.
    Fan(list, box, body, glm::vec2(0, 0.1f), Col(t, 0.16f, 0.59f, 0.94f));
    list.AddTriangleFilled(V(box.At(top.x, top.y)), V(box.At(right.x, right.y)), V(box.At(mid.x, mid.y)),
                           Col(t, 0.55f, 0.84f, 1.0f));
    list.AddTriangleFilled(V(box.At(left.x, left.y)), V(box.At(mid.x, mid.y)), V(box.At(bottom.x, bottom.y)),
                           Col(t, 0.08f, 0.39f, 0.78f));
    Outline(list, box, body, Col(t, 0.04f, 0.2f, 0.43f), 0.12f);
}

void DrawStar(ImDrawList& list, const SpriteBox& box, const glm::vec4& t, bool lit) {
    const glm::vec2 centre(0.0f, -0.06f);
    // A star is not convex, so both fans start from the centre. The smaller star, raised by 0.02,
    // leaves a darker border of the larger one visible around it.
    const std::array<glm::vec2, 10> outer = StarPoints(1.0f, 0.5f, centre);
    const std::array<glm::vec2, 10> inner = StarPoints(0.72f, 0.36f, centre + glm::vec2(0.0f, 0.02f));
    if (lit) {
        Fan(list, box, outer, centre, Col(t, 0.85f, 0.45f, 0.05f));
        Fan(list, box, inner, centre, Col(t, 1.0f, 0.82f, 0.18f));
        // A shine on the upper left arm.
        Circle(list, box, -0.22f, 0.3f, 0.13f, Col(t, 1.0f, 0.97f, 0.8f));
        Outline(list, box, outer, Col(t, 0.6f, 0.28f, 0.02f), 0.08f);
    } else {
        // Both greys are slightly transparent. Where the two stars overlap, an opaque tint gives a
        // coverage of 1 - 0.1 * 0.1 = 0.99, so the middle is a little denser than the border.
        Fan(list, box, outer, centre, Col(t, 0.3f, 0.32f, 0.3f, 0.9f));
        Fan(list, box, inner, centre, Col(t, 0.55f, 0.58f, 0.55f, 0.9f));
        Outline(list, box, outer, Col(t, 0.18f, 0.2f, 0.18f, 0.9f), 0.08f);
    }
}

void DrawLock(ImDrawList& list, const SpriteBox& box, const glm::vec4& t) {
    const float r = box.Radius();
    // The shackle: an arch over the body.
    list.PathArcTo(V(box.At(0.0f, 0.25f)), 0.46f * r, kPi, 2.0f * kPi, 20);
    // With y downwards, the angles from pi to 2 pi pass over the top. The arc's ends lie at v =
    // 0.25, below the body's top edge at 0.3, so the body must be drawn afterwards to hide them.
    list.PathStroke(Col(t, 0.55f, 0.57f, 0.62f), 0, 0.2f * r);
    const glm::vec2 lo = box.At(-0.78f, 0.3f), hi = box.At(0.78f, -0.95f);
    // The rectangle call takes a minimum and a maximum corner, and a turned box can swap them, so
    // they are sorted per axis. The body stays axis-aligned even when the box is turned.
    const ImVec2 a(std::min(lo.x, hi.x), std::min(lo.y, hi.y)), b(std::max(lo.x, hi.x), std::max(lo.y, hi.y));
    list.AddRectFilled(a, b, Col(t, 0.78f, 0.5f, 0.1f), 0.22f * r);
    // The inset is deeper at the bottom (0.16) than at the top (0.08), which leaves a thicker dark
    // edge below.
    list.AddRectFilled(ImVec2(a.x + 0.1f * r, a.y + 0.08f * r), ImVec2(b.x - 0.1f * r, b.y - 0.16f * r),
                       Col(t, 1.0f, 0.76f, 0.2f), 0.16f * r);
    // The keyhole is a disc with a narrow slot running down from it.
    Circle(list, box, 0.0f, -0.25f, 0.17f, Col(t, 0.35f, 0.2f, 0.04f));
    list.AddRectFilled(V(box.At(-0.07f, -0.3f)), V(box.At(0.07f, -0.68f)), Col(t, 0.35f, 0.2f, 0.04f), 0.04f * r);
}

// Eight dots, the brightest leading clockwise and the rest fading behind it; the rect's turn
// turns them.
void DrawSpinner(ImDrawList& list, const SpriteBox& box, const glm::vec4& t) {
    const float turn = Angle(box);
    const float r = box.Radius();
    for (int i = 0; i < 8; ++i) {
        // Dot 0 starts at the top of an unturned box, and higher indices step 45 degrees
        // counter-clockwise, trailing a clockwise spin.
        const float a = turn + kPi / 2.0f + static_cast<float>(i) * kPi / 4.0f;
        // The sine is negated because window y points down. Dots orbit at 0.7 of the radius, so
        // the largest, of radius 0.2, reaches only 0.9.
        const glm::vec2 at = box.centre + glm::vec2(std::cos(a), -std::sin(a)) * (0.7f * r);
        // Opacity falls from 1 to 0.23 at the eighth dot, while the radius below falls from 0.2 to
        // 0.116.
        const float fade = 1.0f - static_cast<float>(i) * 0.11f;
        list.AddCircleFilled(V(at), (0.2f - static_cast<float>(i) * 0.012f) * r, Shade(t, 1.0f, fade), 16);
    }
}

// A chunky arrow pointing along +u, turned by `quarter` quarter turns counter-clockwise.
void DrawArrow(ImDrawList& list, const SpriteBox& box, const glm::vec4& t, int quarter) {
    SpriteBox turned = box;
    // Each pass makes the old up axis the new u axis and the old left direction the new v axis.
    // After one pass the arrow points up, after two left and after three down; the centre does not
    // move.
    for (int i = 0; i < quarter; ++i) {
        const glm::vec2 x = turned.axisX;
        turned.axisX = turned.axisY;
        turned.axisY = -x;
    }
    // The shaft runs to u = 0.1, past the head's base at 0.05, so no gap shows between the two
    // fills. The rim follows only their joint silhouette and leaves out the inner edge.
    const std::array<glm::vec2, 3> head{glm::vec2(1.0f, 0.0f), glm::vec2(0.05f, 0.85f), glm::vec2(0.05f, -0.85f)};
    const std::array<glm::vec2, 4> shaft{glm::vec2(-0.9f, 0.32f), glm::vec2(0.1f, 0.32f), glm::vec2(0.1f, -0.32f),
                                         glm::vec2(-0.9f, -0.32f)};
    const std::array<glm::vec2, 7> rim{glm::vec2(1.0f, 0.0f),   glm::vec2(0.05f, 0.85f),  glm::vec2(0.05f, 0.32f),
                                       glm::vec2(-0.9f, 0.32f), glm::vec2(-0.9f, -0.32f), glm::vec2(0.05f, -0.32f),
                                       glm::vec2(0.05f, -0.85f)};
    Fan(list, turned, shaft, shaft[0], Shade(t, 1.0f));
    Fan(list, turned, head, head[0], Shade(t, 1.0f));
    Outline(list, turned, rim, Shade(t, 0.55f), 0.1f);
}

// A rounded panel in the image colour: a darker rim along the bottom and a light band on top.
void DrawPanel(ImDrawList& list, const SpriteBox& box, const glm::vec4& t) {
    const glm::vec2 c0 = box.At(-1, 1), c1 = box.At(1, -1);
    const ImVec2 a(std::min(c0.x, c1.x), std::min(c0.y, c1.y)), b(std::max(c0.x, c1.x), std::max(c0.y, c1.y));
    const float h = b.y - a.y;
    // Corners take 16% of the shorter side within 4 to 44 units: a 300 by 200 panel gets 32, while
    // a shorter side of 600 would give 96 and is held at 44.
    const float radius = std::clamp(std::min(b.x - a.x, h) * 0.16f, 4.0f, 44.0f);
    const float rim = std::clamp(h * 0.05f, 2.0f, 9.0f);
    list.AddRectFilled(a, b, Shade(t, 0.7f), radius);
    // The face stops short of the bottom by the rim's height, so the darker rectangle beneath
    // shows there.
    list.AddRectFilled(a, ImVec2(b.x, b.y - rim), Shade(t, 1.0f), radius);
    // The band starts and ends one corner radius in, which keeps it off the rounded corners.
    list.AddRectFilled(ImVec2(a.x + radius, a.y + rim * 0.7f), ImVec2(b.x - radius, a.y + rim * 1.4f),
                       Shade(t, 1.35f, 0.4f), rim);
}

// A faint disc under a stronger circle. The line's outer edge is at 0.97 + 0.025 = 0.995, just
// inside the box's radius.
void DrawRing(ImDrawList& list, const SpriteBox& box, const glm::vec4& t) {
    Circle(list, box, 0, 0, 1.0f, Shade(t, 1.0f, 0.16f));
    list.AddCircle(V(box.centre), 0.97f * box.Radius(), Shade(t, 1.0f, 0.55f), 48, 0.05f * box.Radius());
}

void DrawKnob(ImDrawList& list, const SpriteBox& box, const glm::vec4& t) {
    Circle(list, box, 0, 0, 1.0f, Shade(t, 0.8f, 0.75f));
    // Raised by 0.06, the lighter disc leaves 0.2 of the darker one at the bottom but only 0.08 at
    // the top, so the knob looks lit from above.
    Circle(list, box, 0, 0.06f, 0.86f, Shade(t, 1.0f, 0.75f));
}

// A skin's shop icon: the mower from the side in the skin's body and trim colours.
void DrawMower(ImDrawList& list, const SpriteBox& box, const glm::vec4& t, const glm::vec4& body, const glm::vec4& trim,
               bool low) {
    const ImU32 bodyCol = Col(t, body.r, body.g, body.b, body.a);
    const ImU32 bodyDark = Col(t, body.r * 0.7f, body.g * 0.7f, body.b * 0.7f, body.a);
    const ImU32 trimCol = Col(t, trim.r, trim.g, trim.b, trim.a);
    const ImU32 tyre = Col(t, 0.16f, 0.16f, 0.18f);
    const ImU32 hub = Col(t, 0.72f, 0.74f, 0.78f);
    // Hood, seat and steering wheel are placed relative to this height, so the low variant sinks
    // them together with the body.
    const float top = low ? 0.05f : 0.2f;
    // All four corners go through the box, so these parts turn with the rect, unlike axis-aligned
    // rectangles.
    auto quad = [&](float u0, float v0, float u1, float v1, ImU32 colour) {
        list.AddQuadFilled(V(box.At(u0, v0)), V(box.At(u1, v0)), V(box.At(u1, v1)), V(box.At(u0, v1)), colour);
    };
    quad(-0.85f, -0.45f, 0.85f, top, bodyCol);                               // body
    quad(-0.85f, -0.45f, 0.85f, -0.3f, bodyDark);                            // skirt
    quad(0.15f, top, 0.85f, top + 0.12f, trimCol);                           // hood
    quad(-0.7f, top, -0.2f, top + (low ? 0.2f : 0.32f), trimCol);            // seat
    // The back begins exactly at the seat's top, so both must use the same height: 0.25 for the
    // low variant, 0.52 otherwise.
    quad(-0.75f, top + (low ? 0.2f : 0.32f), -0.62f, top + 0.55f, trimCol);  // seat back
    list.AddLine(V(box.At(0.05f, top)), V(box.At(0.2f, top + 0.45f)), tyre, 0.08f * box.Radius());
    quad(0.08f, top + 0.42f, 0.34f, top + 0.5f, tyre);             // steering wheel
    quad(0.85f, -0.4f, 0.95f, -0.05f, Col(t, 0.2f, 0.2f, 0.22f));  // bumper
    // Wheels come last to cover the skirt. Their bottoms, at -0.84 and -0.82, nearly share a
    // ground line despite the different sizes.
    Circle(list, box, -0.5f, -0.5f, 0.34f, tyre);
    Circle(list, box, -0.5f, -0.5f, 0.14f, hub);
    Circle(list, box, 0.55f, -0.56f, 0.26f, tyre);
    Circle(list, box, 0.55f, -0.56f, 0.1f, hub);
}

void RegisterAll(engine::ui::SpriteRegistry& r) {
    // The skins' icons share the names of their prefabs.
    for (const auto& [name, colours] : HeroPrefab::SkinColours()) {
        // Copies are made for the lambda to capture by value, because the registered drawer is
        // used after this loop has ended.
        const glm::vec4 body = colours.first, trim = colours.second;
        const bool low = name == "Skin_Cybertrack";
        r.Register(name, [body, trim, low](ImDrawList& l, const SpriteBox& b, const glm::vec4& t) {
            DrawMower(l, b, t, body, trim, low);
        });
    }
    r.Register("coin", DrawCoin);
    r.Register("gem", DrawGem);
    r.Register("star", [](ImDrawList& l, const SpriteBox& b, const glm::vec4& t) { DrawStar(l, b, t, true); });
    r.Register("star_empty", [](ImDrawList& l, const SpriteBox& b, const glm::vec4& t) { DrawStar(l, b, t, false); });
    r.Register("lock", DrawLock);
    r.Register("spinner", DrawSpinner);
    // The last argument is the number of quarter turns: 0 right, 1 up, 2 left, 3 down.
    r.Register("arrow_right", [](ImDrawList& l, const SpriteBox& b, const glm::vec4& t) { DrawArrow(l, b, t, 0); });
    r.Register("arrow_up", [](ImDrawList& l, const SpriteBox& b, const glm::vec4& t) { DrawArrow(l, b, t, 1); });
    r.Register("arrow_left", [](ImDrawList& l, const SpriteBox& b, const glm::vec4& t) { DrawArrow(l, b, t, 2); });
    r.Register("arrow_down", [](ImDrawList& l, const SpriteBox& b, const glm::vec4& t) { DrawArrow(l, b, t, 3); });
    r.Register("panel", DrawPanel);
    r.Register("ring", DrawRing);
    r.Register("knob", DrawKnob);
}

}  // namespace

engine::ui::SpriteRegistry& UiSprites::Registry() {
    // A function-local static is initialised once, even with concurrent first calls, so the
    // registration finishes before any caller gets the registry from here.
    static engine::ui::SpriteRegistry& registry = []() -> engine::ui::SpriteRegistry& {
        engine::ui::SpriteRegistry& shared = engine::ui::SpriteRegistry::Shared();
        RegisterAll(shared);
        return shared;
    }();
    return registry;
}

bool UiSprites::Has(std::string_view name) {
    return Registry().Has(name);
}

bool UiSprites::Apply(engine::ui::Image& image, std::string_view name) {
    // The lookup result is assigned before it is tested, so an unknown name also reaches the image
    // instead of being skipped, and the return value reflects what the image then holds.
    image.SetNamedSprite(Registry().Find(name));
    if (image.GetNamedSprite()) return true;
    engine::Log::Warning("UI: no sprite named '{}'", name);
    return false;
}

}  // namespace game
