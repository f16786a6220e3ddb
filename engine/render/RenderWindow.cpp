#include "engine/render/RenderWindow.h"

#include <SDL2/SDL.h>
#include <dlfcn.h>
#include <epoxy/gl.h>
#include <link.h>

namespace wr {

namespace {

// The GL driver that a context loads stays loaded until the process ends. SDL unloads it
// with the last window, which frees nothing of ours, and an unloaded driver's globals no
// longer show the leak checker of sanitizer builds that its allocations are still held.
void keepLoadedLibrariesResident() {
    dl_iterate_phdr(
        [](dl_phdr_info* info, std::size_t, void*) {
            if (info->dlpi_name && *info->dlpi_name) dlopen(info->dlpi_name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
            return 0;
        },
        nullptr);
}

} // namespace

std::unique_ptr<RenderWindow> RenderWindow::open(const WindowSettings& settings, std::string& problem) {
    if (settings.offscreen) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        problem = std::string("no video: ") + SDL_GetError();
        return nullptr;
    }
    // With no display reachable SDL falls back to drawing offscreen: a window nobody sees,
    // unless that is what was asked for or will do.
    const char* driver = SDL_GetCurrentVideoDriver();
    const char* chosen = SDL_GetHint(SDL_HINT_VIDEODRIVER);
    if (!settings.offscreen && !settings.offscreenFallback && driver && SDL_strcmp(driver, "offscreen") == 0 &&
        !(chosen && *chosen)) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        problem = "no display could be reached";
        return nullptr;
    }
    std::unique_ptr<RenderWindow> w(new RenderWindow());
    w->gles_ = settings.gles;
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK,
                        settings.gles ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, settings.gles ? 0 : 3);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    w->window_ =
        SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, settings.width,
                         settings.height, SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!w->window_) {
        problem = std::string("cannot open a window: ") + SDL_GetError();
        return nullptr;
    }
    w->context_ = SDL_GL_CreateContext(w->window_);
    if (!w->context_) {
        problem = std::string("cannot make an ") + (settings.gles ? "OpenGL ES 3.0" : "OpenGL 3.3 core") +
                  " context: " + SDL_GetError();
        return nullptr;
    }
    keepLoadedLibrariesResident();
    w->vsync_ = settings.vsync && SDL_GL_SetSwapInterval(1) == 0;
    if (!w->vsync_) SDL_GL_SetSwapInterval(0);
    return w;
}

RenderWindow::~RenderWindow() {
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

Vec2 RenderWindow::size() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    return {static_cast<float>(w), static_cast<float>(h)};
}

Vec2 RenderWindow::drawableSize() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    return {static_cast<float>(w), static_cast<float>(h)};
}

std::string RenderWindow::describe() const {
    auto text = [](GLenum name) {
        const auto* s = reinterpret_cast<const char*>(glGetString(name));
        return std::string(s ? s : "?");
    };
    const char* driver = SDL_GetCurrentVideoDriver();
    return text(GL_VERSION) + " on " + text(GL_RENDERER) + ", video driver " + (driver ? driver : "?");
}

void RenderWindow::swap() { SDL_GL_SwapWindow(window_); }

void RenderWindow::setTitle(const std::string& title) { SDL_SetWindowTitle(window_, title.c_str()); }

} // namespace wr
