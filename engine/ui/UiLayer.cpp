/*
 * Runs one ImGui frame per application frame and lets others draw in it. The constructor makes the
 * context, loads the fonts, starts the backends when there is a window and hooks Frame() into the
 * render stage. Frame() feeds ImGui the display size, time and pointer, runs the ordinary
 * callbacks and then the late ones, and hands the result to OpenGL if rendering is on.
 * ProcessEvent() passes keys on and gathers typed text, which waits until TakeTypedText() empties
 * it.
 */
#include "engine/ui/UiLayer.h"

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/render/Window.h"

#include <SDL_events.h>
#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>
#include <imgui.h>

#include <algorithm>
#include <filesystem>

namespace engine {

UiLayer::UiLayer(Application& app, const Input& input, Window* window, Settings settings)
    : _app(app), _input(input), _window(window), _settings(std::move(settings)) {
    IMGUI_CHECKVERSION();
    _context = ImGui::CreateContext();
    ImGui::SetCurrentContext(_context);
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;  // no imgui.ini next to wherever the game was started
    io.LogFilename = nullptr;

    // Latin-1 and the general punctuation (curly quotes, dashes, the ellipsis) of the texts.
    // Latin, punctuation, and the few signs the interface draws as text (infinity, gem, bolt, star).
    static const ImWchar kRanges[] = {0x0020, 0x00FF, 0x2000, 0x206F, 0x221E, 0x221E, 0x25C6,
                                      0x25C6, 0x26A1, 0x26A1, 0x2739, 0x2739, 0};
    std::error_code ec;
    if (std::filesystem::is_regular_file(_settings.fontPath, ec)) {
        // ImGui keeps the pointer to the ranges until the atlas is built, which is why they are
        // static. They are pairs of first and last character, closed by a zero.
        _bodyFont = io.Fonts->AddFontFromFileTTF(_settings.fontPath.c_str(), _settings.fontSize, nullptr, kRanges);
        _titleFont =
            io.Fonts->AddFontFromFileTTF(_settings.fontPath.c_str(), _settings.titleFontSize, nullptr, kRanges);
    }
    _fontLoaded = _bodyFont && _titleFont;
    if (!_fontLoaded) {
        Log::Warning("UI: font {} not found, using ImGui's default font", _settings.fontPath);
        // Clears a half-loaded pair too: if the body font loaded but the title did not, both come
        // from the default font.
        io.Fonts->Clear();
        _bodyFont = io.Fonts->AddFontDefault();
        _titleFont = _bodyFont;
    }
    if (_fontLoaded && std::filesystem::is_regular_file(_settings.boldFontPath, ec))
        _boldFont =
            io.Fonts->AddFontFromFileTTF(_settings.boldFontPath.c_str(), _settings.boldFontSize, nullptr, kRanges);
    if (!_boldFont) {
        if (_fontLoaded) Log::Warning("UI: bold font {} not found, using the body font", _settings.boldFontPath);
        _boldFont = _bodyFont;
    }
    io.FontDefault = _bodyFont;
    ImGui::StyleColorsDark();

    if (_window) {
        _backends = ImGui_ImplSDL2_InitForOpenGL(_window->Native(), _window->GlContext()) &&
                    ImGui_ImplOpenGL3_Init("#version 330 core");
        if (!_backends) Log::Error("UI: ImGui backends failed to start; the interface will not be drawn");
    } else {
        // No backend builds the atlas headless; ImGui only needs it built, not uploaded.
        unsigned char* pixels = nullptr;
        int w = 0, h = 0;
        io.Fonts->GetTexDataAsRGBA32(&pixels, &w, &h);
    }
    _hook = app.AddStageHook(
        FrameStage::Render, [this] { Frame(); }, kDrawOrder);
}

UiLayer::~UiLayer() {
    // The backend shutdowns act on the current context, so it is made current first and destroyed
    // last.
    ImGui::SetCurrentContext(_context);
    if (_backends) {
        ImGui_ImplOpenGL3_Shutdown();
        ImGui_ImplSDL2_Shutdown();
    }
    ImGui::DestroyContext(_context);
}

bool UiLayer::ProcessEvent(const SDL_Event& event) {
    // The limit is tested before the append: at 255 waiting bytes one more event is still taken
    // whole, at 256 further text is dropped until TakeTypedText() is called.
    if (event.type == SDL_TEXTINPUT && _typed.size() < 256) _typed += event.text.text;
    if (!_backends) return false;
    ImGui::SetCurrentContext(_context);
    // The pointer reaches ImGui through Input instead, so scripted and real pointers agree.
    switch (event.type) {
        case SDL_MOUSEMOTION:
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
        case SDL_FINGERDOWN:
        case SDL_FINGERUP:
        case SDL_FINGERMOTION:
            return false;
        default:
            break;
    }
    ImGui_ImplSDL2_ProcessEvent(&event);
    return ImGui::GetIO().WantCaptureKeyboard;
}

std::string UiLayer::TakeTypedText() {
    std::string typed;
    typed.swap(_typed);
    return typed;
}

HookHandle UiLayer::AddLateDrawCallback(std::function<void()> draw) {
    HookHandle handle = AddDrawCallback(std::move(draw));
    // AddDrawCallback() has just appended the entry, so back() is the one to mark.
    _callbacks.back()->late = true;
    return handle;
}

HookHandle UiLayer::AddDrawCallback(std::function<void()> draw) {
    auto callback = std::make_shared<Callback>(Callback{std::move(draw)});
    _callbacks.push_back(callback);
    // The handle only marks the entry, so a callback may drop itself or another while Frame()
    // walks the list; the weak pointer lets a handle outlive the layer.
    std::weak_ptr<Callback> weak = callback;
    return HookHandle([weak] {
        if (auto c = weak.lock()) c->removed = true;
    });
}

size_t UiLayer::CallbackCount() const {
    return static_cast<size_t>(
        std::count_if(_callbacks.begin(), _callbacks.end(), [](const auto& c) { return !c->removed; }));
}

void UiLayer::Frame() {
    ImGui::SetCurrentContext(_context);
    ImGuiIO& io = ImGui::GetIO();
    if (_backends) {
        ImGui_ImplOpenGL3_NewFrame();
        ImGui_ImplSDL2_NewFrame();
    } else {
        const glm::ivec2 size = _window ? _window->Size() : _settings.headlessDisplaySize;
        io.DisplaySize = ImVec2(static_cast<float>(size.x), static_cast<float>(size.y));
    }
    const float dt = _app.GetTime().UnscaledDeltaTime();
    // ImGui needs a positive step, so a frame with no elapsed time counts as 1/60 s.
    io.DeltaTime = dt > 0.0f ? dt : 1.0f / 60.0f;

    // A tap that went down and up within this frame still counts as down for it.
    const PointerState& pointer = _input.Pointer();
    // Written after the backend's NewFrame, so Input's pointer replaces what the backend put
    // there.
    io.MousePos = ImVec2(pointer.Position().x, pointer.Position().y);
    io.MouseDown[0] = pointer.IsDown() || pointer.WentDown();
    for (int b = 1; b < 5; ++b) io.MouseDown[b] = false;

    ImGui::NewFrame();
    _inFrame = true;
    // Callbacks added meanwhile are appended and wait for the next frame.
    const size_t count = _callbacks.size();
    // Two passes over the same list, each in the order added. Entries are held by pointer, so a
    // callback that adds another may grow the vector without moving the one that is running.
    for (bool late : {false, true})
        for (size_t i = 0; i < count; ++i)
            if (!_callbacks[i]->removed && _callbacks[i]->late == late) _callbacks[i]->draw();
    _inFrame = false;
    // Erased only after both passes, since the loops go by index.
    std::erase_if(_callbacks, [](const auto& c) { return c->removed; });
    ImGui::Render();
    if (_backends && _rendering) ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
    ++_framesRun;
}

}  // namespace engine
