#pragma once
// The desktop window with its OpenGL 3.3 core context (SDL2 + libepoxy). The application opens
// one when it runs windowed; headless runs never create it.

#include "engine/render/WindowSettings.h"

#include <glm/vec2.hpp>

#include <memory>
#include <string>

struct SDL_Window;

namespace engine {

class Window {
public:
    // Opens the window and makes its GL context current; null and a reason in error on failure
    // (no display, no GL 3.3 core context, ...).
    static std::unique_ptr<Window> Open(const WindowSettings& settings, std::string& error);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Size in window coordinates (pointer positions use these) and in drawable pixels.
    glm::ivec2 Size() const;
    glm::ivec2 DrawableSize() const;

    void SwapBuffers();

    SDL_Window* Native() const { return _window; }
    void* GlContext() const { return _context; }
    // The GL version actually created, e.g. 33 for 3.3.
    int GlVersion() const { return _glVersion; }
    // The context's own strings (GL_VENDOR, GL_RENDERER, GL_VERSION), read when it was made.
    const std::string& GlVendor() const { return _glVendor; }
    const std::string& GlRenderer() const { return _glRenderer; }
    const std::string& GlVersionText() const { return _glVersionText; }
    // Dedicated video memory in MB when the driver tells, else 0.
    int GlMemoryMb() const { return _glMemoryMb; }
    // Whether swaps wait for the display (asked for and granted).
    bool Vsync() const { return _vsync; }

private:
    Window() = default;
    SDL_Window* _window = nullptr;
    void* _context = nullptr;
    int _glVersion = 0;
    std::string _glVendor, _glRenderer, _glVersionText;
    int _glMemoryMb = 0;
    bool _vsync = false;
};

}  // namespace engine
