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
};

}  // namespace engine
