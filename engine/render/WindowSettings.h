#pragma once
// What the game window opens with. Portrait by default: the game is played one-thumbed on a
// phone, and the desktop window keeps that shape.

#include <string>

namespace engine {

struct WindowSettings {
    std::string title = "Mowland";
    int width = 540;
    int height = 960;
    bool resizable = true;
    bool vsync = true;
    // Samples per pixel of the window's framebuffer (0 or 1: none); falls back to none where
    // the display offers no multisampled framebuffer.
    int samples = 0;
};

}  // namespace engine
