/*
 * Opens the SDL window with its OpenGL context, checks what the driver really gave, and tears both
 * down again. Open runs in a fixed order: start video, set the GL attributes, create the window,
 * create the context and make it current, and only then query GL. A failed step fills the error
 * text and returns null, and from the moment the Window object exists its destructor undoes
 * whatever was reached.
 */
#include "engine/render/Window.h"

#include "engine/core/Log.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <algorithm>

namespace engine {
namespace {

std::string GlText(GLenum name) {
    const auto* text = reinterpret_cast<const char*>(glGetString(name));
    // glGetString can return null, which std::string must not be built from.
    return text ? text : "";
}

// No core query gives the video memory; NVIDIA's extension does (in KB).
int DedicatedVideoMemoryMb() {
    GLint kb = 0;
    // The query is valid only with the extension; without it kb stays 0 and the answer is 0,
    // meaning unknown.
    if (epoxy_has_gl_extension("GL_NVX_gpu_memory_info")) glGetIntegerv(GL_GPU_MEMORY_INFO_DEDICATED_VIDMEM_NVX, &kb);
    return kb > 0 ? kb / 1024 : 0;
}

}  // namespace

std::unique_ptr<Window> Window::Open(const WindowSettings& settings, std::string& error) {
    // SIGINT and SIGTERM belong to the platform layer, which turns them into a clean quit.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = fmt::format("cannot start SDL video: {}", SDL_GetError());
        return nullptr;
    }
    // SDL reads these attributes while creating the window and context, so they have to be set
    // first.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);

    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (settings.resizable) flags |= SDL_WINDOW_RESIZABLE;

    // One sample per pixel is plain drawing, so 0 and 1 both ask for no multisampling.
    const bool multisample = settings.samples > 1;
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, multisample ? 1 : 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, multisample ? settings.samples : 0);

    // Made only after SDL video has started, since the destructor always quits that subsystem
    // once. The constructor is private, which rules out make_unique.
    std::unique_ptr<Window> window(new Window());
    window->_window = SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                       settings.width, settings.height, flags);
    // A display without the wanted multisampling can refuse the window itself, so it is tried once
    // more with the sample attributes cleared. Without multisampling a second try would ask for
    // the same thing, so it is skipped.
    if (!window->_window && multisample) {
        Log::Warning("Window: no {}x multisampled framebuffer ({}), drawing without", settings.samples, SDL_GetError());
        SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, 0);
        SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, 0);
        window->_window = SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                           settings.width, settings.height, flags);
    }
    if (!window->_window) {
        error = fmt::format("cannot open the window: {}", SDL_GetError());
        return nullptr;  // the destructor hands the video subsystem back
    }
    window->_context = SDL_GL_CreateContext(window->_window);
    if (!window->_context) {
        error = fmt::format("cannot create an OpenGL 3.3 core context: {}", SDL_GetError());
        return nullptr;
    }
    SDL_GL_MakeCurrent(window->_window, window->_context);

    window->_glVersion = epoxy_gl_version();
    GLint profile = 0;
    glGetIntegerv(GL_CONTEXT_PROFILE_MASK, &profile);
    // epoxy gives the version as major * 10 + minor, so 3.3 is 33 and 4.6 is 46; newer core
    // contexts pass too.
    if (window->_glVersion < 33 || !(profile & GL_CONTEXT_CORE_PROFILE_BIT)) {
        error = fmt::format("OpenGL 3.3 core is needed, got {}.{}{}", window->_glVersion / 10, window->_glVersion % 10,
                            (profile & GL_CONTEXT_CORE_PROFILE_BIT) ? " core" : " (not core)");
        return nullptr;
    }
    // SDL_GL_SetSwapInterval returns 0 on success and acts on the current context, so this has to
    // follow SDL_GL_MakeCurrent.
    window->_vsync = settings.vsync && SDL_GL_SetSwapInterval(1) == 0;
    if (settings.vsync && !window->_vsync) Log::Warning("Window: vsync unavailable: {}", SDL_GetError());
    // Turned off explicitly, because the driver's default interval may not be 0.
    if (!settings.vsync) SDL_GL_SetSwapInterval(0);

    window->_glVendor = GlText(GL_VENDOR);
    window->_glRenderer = GlText(GL_RENDERER);
    window->_glVersionText = GlText(GL_VERSION);
    window->_glMemoryMb = DedicatedVideoMemoryMb();

    GLint samples = 0;
    // Asks the framebuffer what it really has, which can differ from the settings; 0 means no
    // multisampling and is logged as 1.
    glGetIntegerv(GL_SAMPLES, &samples);
    Log::Info("Window: {}x{}, OpenGL {} ({}, {}), {} samples per pixel", settings.width, settings.height,
              window->_glVersionText, window->_glRenderer,
              (profile & GL_CONTEXT_CORE_PROFILE_BIT) ? "core profile" : "compatibility profile", std::max(1, samples));
    return window;
}

Window::~Window() {
    // The context goes before its window, and the video subsystem last. Either pointer may be null
    // after a failed Open.
    if (_context) SDL_GL_DeleteContext(_context);
    if (_window) SDL_DestroyWindow(_window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

glm::ivec2 Window::Size() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(_window, &w, &h);
    return {w, h};
}

glm::ivec2 Window::DrawableSize() const {
    int w = 0, h = 0;
    // On a high-DPI display this can exceed Size(), so viewports need this one.
    SDL_GL_GetDrawableSize(_window, &w, &h);
    return {w, h};
}

void Window::SwapBuffers() {
    // Can wait for the display when vsync is on.
    SDL_GL_SwapWindow(_window);
}

}  // namespace engine
