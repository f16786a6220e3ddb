#pragma once

#include "engine/base/Math.h"

#include <memory>
#include <string>

struct SDL_Window;

namespace wr {

struct WindowSettings {
    std::string title = "wildride";
    int width = 1280; // in window units; the drawable may have more pixels on a dense screen
    int height = 720;
    bool gles = false; // OpenGL ES 3.0 instead of OpenGL 3.3 core
    bool vsync = true;
    // SDL's offscreen video driver: drawn and read back without any display.
    bool offscreen = false;
    // Whether SDL may fall back to that driver when no display can be reached.
    bool offscreenFallback = false;
    // The 3D scene's share of the window's pixels along each side (the UI always has them
    // all); 0: chosen by the renderer, less than 1 on a software one.
    float sceneScale = 0;
};

// A resizable SDL2 window with an OpenGL context current on the calling thread. GL is
// reached through libepoxy, which follows whichever of GLX or EGL made the context.
class RenderWindow {
public:
    // Null, with the reason, when SDL has no video or the context cannot be made.
    static std::unique_ptr<RenderWindow> open(const WindowSettings& settings, std::string& problem);
    ~RenderWindow();
    RenderWindow(const RenderWindow&) = delete;
    RenderWindow& operator=(const RenderWindow&) = delete;

    Vec2 size() const;
    Vec2 drawableSize() const;
    bool gles() const { return gles_; }
    // False when the driver refused a swap interval; the frame cap then sleeps instead.
    bool vsync() const { return vsync_; }
    // "OpenGL ES 3.2 Mesa 22.3.6 on llvmpipe (...), video driver x11"
    std::string describe() const;
    void swap();
    void setTitle(const std::string& title);

private:
    RenderWindow() = default;

    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    bool gles_ = false;
    bool vsync_ = false;
};

} // namespace wr
