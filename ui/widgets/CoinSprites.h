#pragma once
// The coin and the gem of the sprite art (UiSprites) drawn round a centre, and
// text with a dark outline for labels over the 3D scene.

struct ImDrawList;
struct ImFont;
struct ImVec2;

namespace game {

void DrawCoinSprite(ImDrawList& list, ImVec2 centre, float radius, unsigned char alpha = 255);
void DrawGemSprite(ImDrawList& list, ImVec2 centre, float radius, unsigned char alpha = 255);
// Text at `at` (top-left) with an outline `outline` pixels wide drawn around it.
void DrawOutlinedText(ImDrawList& list, ImFont* font, float size, ImVec2 at, unsigned int colour,
                      unsigned int outlineColour, float outline, const char* text);

}  // namespace game
