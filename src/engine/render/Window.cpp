#include "engine/render/Window.hpp"

#include <SDL.h>
#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#ifdef __EMSCRIPTEN__
#include <emscripten/html5.h>
#endif

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "engine/audio/Audio.hpp"
#include "engine/core/EngineCore.hpp"
#include "engine/core/Input.hpp"
#include "engine/core/Log.hpp"
#include "engine/render/Gpu.hpp"
#include "engine/render/Renderer.hpp"

namespace fb {

namespace {
// Whether the window's GL pixels stay as drawn after a frame is shown: only a browser's canvas whose
// page asked for it (web/pre.js) promises that; elsewhere a shown frame's buffer may hold anything.
bool CanvasKeepsPixels() {
#ifdef __EMSCRIPTEN__
    EmscriptenWebGLContextAttributes attributes;
    EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context = emscripten_webgl_get_current_context();
    return context &&
           emscripten_webgl_get_context_attributes(context, &attributes) == EMSCRIPTEN_RESULT_SUCCESS &&
           attributes.preserveDrawingBuffer;
#else
    return false;
#endif
}
} // namespace

struct Window::Impl {
    EngineCore* Owner = nullptr;
    SDL_Window* Sdl = nullptr;
    SDL_Renderer* Renderer = nullptr; // none when drawing in software
    std::unique_ptr<fb::Renderer> Drawer;
    bool PhoneDensity = false;
    float ReportedDpi = 0; // what SDL reports for the window's display; 0: nothing
    int DrawableWidth = 0;
    int DrawableHeight = 0;
    float PixelsPerUnit = 1;
    bool Fullscreen = false;
    bool PointerDown = false;
    Vec2 RestoredSize{};
    SDL_FingerID Finger = -1;
    // A second finger turns the first one's press into a pinch, which lasts until both have lifted.
    SDL_FingerID Second = -1;
    bool Pinching = false;
    Vec2 FingerAt, SecondAt;
    float PinchDistance = 0;

    ~Impl() {
        // Goes in reverse order of creation: the drawer was made on the renderer, and the renderer
        // on the window. The last line pairs with the SDL_InitSubSystem in Open, which has
        // succeeded before an Impl exists.
        Drawer.reset();
        if (Renderer) {
            SDL_DestroyRenderer(Renderer);
        }
        if (Sdl) {
            SDL_DestroyWindow(Sdl);
        }
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
};

namespace {
// One notch of the mouse wheel zooms by this factor.
constexpr float WheelZoomStep = 1.15f;
// Pauses or resumes game time and sound for the window's state, logging each change with the game time
// it happened at (a paused game's clock stands still, so the pause and its resume log the same time).
void PauseForWindow(EngineCore& engine, bool paused, const char* why) {
    if (engine.Paused() == paused) {
        return;
    }
    engine.SetPaused(paused);
    Audio::SetPaused(paused);
    Log::Info(std::string(paused ? "Game paused" : "Game resumed") + " (window " + why + ") at game time " +
              std::to_string(engine.GetWorld().GameTime()));
}

// Whether an image's pixels are four bytes running blue, green, red and one unused or alpha: how an
// off-screen image in BGRA order lies in memory.
bool IsBgra(const SDL_PixelFormat& f) {
    return f.BytesPerPixel == 4 && f.Bmask == 0x000000ffu && f.Gmask == 0x0000ff00u && f.Rmask == 0x00ff0000u;
}

bool IsRgba(const SDL_PixelFormat& f) {
    return f.BytesPerPixel == 4 && f.Rmask == 0x000000ffu && f.Gmask == 0x0000ff00u && f.Bmask == 0x00ff0000u;
}

// Whether a software frame can be drawn straight into the window's pixels: they are in its order.
bool InOrder(const fb::Renderer& drawer, const SDL_Surface& screen) {
    return !SDL_MUSTLOCK(&screen) &&
           (drawer.Order() == PixelOrder::Bgra ? IsBgra(*screen.format) : IsRgba(*screen.format));
}

// Whether the frame's pixels can be copied into the screen's as they are.
bool SameLayout(const SDL_PixelFormat& a, const SDL_PixelFormat& b) {
    return a.BytesPerPixel == 4 && b.BytesPerPixel == 4 && a.Rmask == b.Rmask && a.Gmask == b.Gmask &&
           a.Bmask == b.Bmask;
}

#ifdef __EMSCRIPTEN__
// What the page reports of the screen (web/shell/index.html): the density, then the safe-area insets in
// CSS pixels, top, right, bottom and left. Zero where the page says nothing.
float PageScreen(int what) {
    return float(EM_ASM_DOUBLE(
        {
            var s = Module.flagballScreen ? Module.flagballScreen() : null;
            return s && isFinite(s[$0]) ? s[$0] : 0;
        },
        what));
}
#endif

} // namespace

Window::Window(std::unique_ptr<Impl> impl) : _impl(std::move(impl)) {}
Window::~Window() = default;

Vec2 Window::ToScreen(Vec2 p, float ppu, int drawableHeight) {
    return {p.x * ppu, float(drawableHeight) - p.y * ppu};
}

float Window::DesktopDpi(float reported, float scale) {
    // A virtual display (Xvfb, a remote desktop) reports nothing or a made-up size in millimetres;
    // densities outside what a real monitor or laptop panel has are taken for such a report.
    if (reported >= 60 && reported <= 640) {
        return reported;
    }
    return 96.0f * std::max(scale, 0.5f);
}

float Window::PhoneDpi(int width, int height) {
    return 440.0f * float(std::min(width, height)) / 1080.0f;
}

std::unique_ptr<Window> Window::Open(const WindowOptions& options, EngineCore& engine) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        Log::Error(std::string("Video not available: ") + SDL_GetError());
        return nullptr;
    }
    auto impl = std::make_unique<Impl>();
    impl->Owner = &engine;
    impl->PhoneDensity = options.PhoneDensity;
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
    // Touch is read from finger events; synthetic mouse events from touches would double every tap.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    bool software = !HasGpu();
    if (software) {
        // The window's own pixels, not a GL texture behind them.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    }
    int w = options.Width, h = options.Height;
    SDL_DisplayMode mode;
    if (SDL_GetDesktopDisplayMode(0, &mode) == 0 && mode.w > 0 && mode.h > 0 &&
        (h > mode.h - 80 || w > mode.w)) {
        // Keep a window that would not fit on a small display, at its aspect.
        float k = std::min(float(mode.h - 80) / float(h), float(mode.w) / float(w));
        w = int(float(w) * k);
        h = int(float(h) * k);
    }
    impl->Sdl = SDL_CreateWindow(options.Title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                                 SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!impl->Sdl) {
        Log::Error(std::string("Window not created: ") + SDL_GetError());
        return nullptr;
    }
    impl->RestoredSize = {float(w), float(h)};
    if (!software) {
        impl->Renderer =
            SDL_CreateRenderer(impl->Sdl, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
        if (!impl->Renderer) {
            Log::Warning(std::string("No accelerated renderer, drawing in software: ") + SDL_GetError());
            software = true;
        }
    }
    if (software) {
        // Drawn in the window's own byte order where it has one of the two the renderer draws in, so a
        // frame goes to the screen as a plain copy rather than converted pixel by pixel.
        SDL_Surface* pixels = SDL_GetWindowSurface(impl->Sdl);
        impl->Drawer = fb::Renderer::Offscreen(
            1, 1, pixels && IsBgra(*pixels->format) ? PixelOrder::Bgra : PixelOrder::Rgba);
        if (!impl->Drawer || !pixels) {
            Log::Error(std::string("Window image not created: ") + SDL_GetError());
            return nullptr;
        }
    } else {
        impl->Drawer = fb::Renderer::ForWindow(impl->Renderer, 1, 1);
        impl->Drawer->KeepPixels(CanvasKeepsPixels());
    }
    float ddpi = 0;
    if (SDL_GetDisplayDPI(SDL_GetWindowDisplayIndex(impl->Sdl), &ddpi, nullptr, nullptr) == 0 && ddpi > 0) {
        impl->ReportedDpi = ddpi;
    }
    std::unique_ptr<Window> window(new Window(std::move(impl)));
    window->UpdateArea();
    const ScreenState& screen = engine.Screen();
    std::string why;
    if (screen.DpiOverridden) {
        why = "as given";
    } else if (window->_impl->PhoneDensity) {
        why = "a phone of this size";
    } else {
#ifdef __EMSCRIPTEN__
        why = "the page's";
#else
        why = window->_impl->ReportedDpi > 0
                  ? "the display reports " + std::to_string(int(std::lround(window->_impl->ReportedDpi)))
                  : "the display reports none";
#endif
    }
    Log::Info("Screen density: " + std::to_string(int(std::lround(screen.Dpi))) + " dpi (" + why + ")");
    return window;
}

void Window::UpdateArea() {
    if (SDL_Surface* drawn = _impl->Renderer ? nullptr : _impl->Drawer->Image();
        drawn && (drawn->flags & SDL_PREALLOC)) {
        // The window's pixels may be made anew from here on: a renderer drawing in them lets go of them
        // first (for an image of one pixel, not of a whole frame, which the next lines would throw away).
        _impl->Drawer->ResizeInto(1, 1, nullptr, 0);
    }
    int ww = 0, wh = 0, pw = 0, ph = 0;
    SDL_GetWindowSize(_impl->Sdl, &ww, &wh);
    SDL_Surface* screenPixels = nullptr;
    if (_impl->Renderer) {
        SDL_GetRendererOutputSize(_impl->Renderer, &pw, &ph);
    } else if (SDL_Surface* pixels = SDL_GetWindowSurface(_impl->Sdl)) {
        pw = pixels->w;
        ph = pixels->h;
        screenPixels = pixels;
    }
    _impl->PixelsPerUnit = ww > 0 ? float(pw) / float(ww) : 1.0f;
    _impl->DrawableWidth = pw;
    _impl->DrawableHeight = ph;
    ScreenState& screen = _impl->Owner->Screen();
    if (pw > 0 && ph > 0 && (pw != screen.Width || ph != screen.Height)) {
        screen.Width = pw;
        screen.Height = ph;
        if (!screen.SafeAreaOverridden) {
            screen.SafeArea = {0, 0, float(pw), float(ph)};
        }
    }
    if (!screen.DpiOverridden && pw > 0 && ph > 0) {
        screen.Dpi = _impl->PhoneDensity ? PhoneDpi(pw, ph) : DesktopDpi(_impl->ReportedDpi, DesktopScale());
    }
#ifdef __EMSCRIPTEN__
    // A page knows its density and its notch: a CSS pixel is a logical pixel of the device, 1/160 inch on
    // a touch screen and 1/96 inch with a mouse, and the safe area is the page less its insets.
    if (const float pageDpi = PageScreen(0); !screen.DpiOverridden && pageDpi > 0) {
        screen.Dpi = pageDpi;
    }
    if (!screen.SafeAreaOverridden && pw > 0 && ph > 0) {
        const float k = _impl->PixelsPerUnit;
        const float top = PageScreen(1) * k, right = PageScreen(2) * k, bottom = PageScreen(3) * k,
                    left = PageScreen(4) * k;
        const Rect safe{left, bottom, std::max(1.0f, float(pw) - left - right),
                        std::max(1.0f, float(ph) - top - bottom)};
        if (safe.x != screen.SafeArea.x || safe.y != screen.SafeArea.y ||
            safe.width != screen.SafeArea.width || safe.height != screen.SafeArea.height) {
            Log::Info("Safe area: " + std::to_string(int(left)) + " " + std::to_string(int(bottom)) + " " +
                      std::to_string(int(safe.width)) + " " + std::to_string(int(safe.height)));
        }
        screen.SafeArea = safe;
        screen.SafeAreaFromPlatform = true;
    }
#endif
    if (screenPixels && InOrder(*_impl->Drawer, *screenPixels)) {
        // Drawn in the window's own pixels from the first frame on.
        _impl->Drawer->ResizeInto(pw, ph, screenPixels->pixels, screenPixels->pitch);
    } else {
        _impl->Drawer->Resize(std::max(pw, 1), std::max(ph, 1));
    }
    _impl->Drawer->RedrawAll();
}

float Window::DesktopScale() const {
    // A desktop scaled by the compositor gives a drawable larger than the window; X11 desktops say their
    // scale to programs through GDK_SCALE instead.
    float scale = _impl->PixelsPerUnit;
    if (const char* gdk = SDL_getenv("GDK_SCALE")) {
        const float given = float(std::atof(gdk));
        if (given >= 1 && given <= 4) {
            scale *= given;
        }
    }
    return scale;
}

// Reads the live size only in the normal state; a full screen, minimised or maximised window gives
// the remembered one. The method is const but updates that remembered size through _impl.
Vec2 Window::RestoredSize() const {
    Impl& s = *_impl;
    Uint32 flags = SDL_GetWindowFlags(s.Sdl);
    if (!(flags & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_FULLSCREEN_DESKTOP | SDL_WINDOW_MINIMIZED |
                   SDL_WINDOW_MAXIMIZED))) {
        int w = 0, h = 0;
        SDL_GetWindowSize(s.Sdl, &w, &h);
        if (w > 0 && h > 0) {
            s.RestoredSize = {float(w), float(h)};
        }
    }
    return s.RestoredSize;
}

void Window::ToggleFullscreen() {
    _impl->Fullscreen = !_impl->Fullscreen;
    SDL_SetWindowFullscreen(_impl->Sdl, _impl->Fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    UpdateArea();
}

void Window::PumpEvents() {
    Impl& s = *_impl;
    auto mouse = [&](int x, int y) {
        return ToScreen({float(x), float(y)}, s.PixelsPerUnit, s.DrawableHeight);
    };
    auto finger = [&](float nx, float ny) {
        int ww = 0, wh = 0;
        SDL_GetWindowSize(s.Sdl, &ww, &wh);
        return ToScreen({nx * float(ww), ny * float(wh)}, s.PixelsPerUnit, s.DrawableHeight);
    };
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
        case SDL_QUIT:
            s.Owner->RequestQuit(0);
            break;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
            case SDL_WINDOWEVENT_CLOSE:
                s.Owner->RequestQuit(0);
                break;
            case SDL_WINDOWEVENT_MINIMIZED:
            case SDL_WINDOWEVENT_FOCUS_LOST:
                // A game the player is not looking at does not go on without them, sound included.
                PauseForWindow(*s.Owner, true,
                               e.window.event == SDL_WINDOWEVENT_MINIMIZED ? "minimised" : "unfocused");
                break;
            case SDL_WINDOWEVENT_RESTORED:
            case SDL_WINDOWEVENT_MAXIMIZED:
            case SDL_WINDOWEVENT_SHOWN:
            case SDL_WINDOWEVENT_FOCUS_GAINED:
                if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
                    Log::Info("Window focused");
                }
                if (!(SDL_GetWindowFlags(s.Sdl) & SDL_WINDOW_MINIMIZED)) {
                    PauseForWindow(*s.Owner, false,
                                   e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED ? "focused" : "restored");
                }
                UpdateArea();
                break;
            case SDL_WINDOWEVENT_SIZE_CHANGED:
                Log::Info("Window resized to " + std::to_string(e.window.data1) + "x" +
                          std::to_string(e.window.data2));
                UpdateArea();
                break;
            default:
                break;
            }
            break;
        case SDL_MOUSEBUTTONDOWN:
            if (e.button.button == SDL_BUTTON_LEFT && e.button.which != SDL_TOUCH_MOUSEID) {
                s.PointerDown = true;
                Input::InjectPointerDown(mouse(e.button.x, e.button.y));
            }
            break;
        case SDL_MOUSEBUTTONUP:
            if (e.button.button == SDL_BUTTON_LEFT && e.button.which != SDL_TOUCH_MOUSEID && s.PointerDown) {
                s.PointerDown = false;
                Input::InjectPointerUp(mouse(e.button.x, e.button.y));
            }
            break;
        case SDL_MOUSEMOTION:
            if (e.motion.which != SDL_TOUCH_MOUSEID) {
                Input::InjectPointerMove(mouse(e.motion.x, e.motion.y));
            }
            break;
        case SDL_FINGERDOWN:
            // One finger is the pointer; a second one cancels its press and the two pinch; further
            // fingers are ignored.
            if (s.Finger < 0 && !s.Pinching) {
                s.Finger = e.tfinger.fingerId;
                s.FingerAt = finger(e.tfinger.x, e.tfinger.y);
                Input::InjectPointerDown(s.FingerAt);
            } else if (s.Finger >= 0 && s.Second < 0 && e.tfinger.fingerId != s.Finger) {
                s.Second = e.tfinger.fingerId;
                s.SecondAt = finger(e.tfinger.x, e.tfinger.y);
                if (!s.Pinching) {
                    Input::InjectPointerCancel(s.FingerAt);
                }
                s.Pinching = true;
                s.PinchDistance = (s.SecondAt - s.FingerAt).Length();
            }
            break;
        case SDL_FINGERMOTION:
            if (e.tfinger.fingerId == s.Finger || e.tfinger.fingerId == s.Second) {
                (e.tfinger.fingerId == s.Finger ? s.FingerAt : s.SecondAt) = finger(e.tfinger.x, e.tfinger.y);
                if (!s.Pinching) {
                    Input::InjectPointerMove(s.FingerAt);
                } else if (s.Second >= 0) {
                    float d = (s.SecondAt - s.FingerAt).Length();
                    if (s.PinchDistance > 1 && d > 1) {
                        Input::InjectZoom((s.FingerAt + s.SecondAt) * 0.5f, d / s.PinchDistance);
                    }
                    s.PinchDistance = d;
                }
            }
            break;
        case SDL_FINGERUP:
            if (e.tfinger.fingerId == s.Finger && !s.Pinching) {
                s.Finger = -1;
                Input::InjectPointerUp(finger(e.tfinger.x, e.tfinger.y));
            } else if (e.tfinger.fingerId == s.Finger || e.tfinger.fingerId == s.Second) {
                // The pinch is over once both fingers have lifted; the one left does not press again.
                (e.tfinger.fingerId == s.Finger ? s.Finger : s.Second) = -1;
                if (s.Finger < 0 && s.Second < 0) {
                    s.Pinching = false;
                } else if (s.Finger < 0) {
                    std::swap(s.Finger, s.Second);
                    std::swap(s.FingerAt, s.SecondAt);
                }
            }
            break;
        case SDL_MOUSEWHEEL:
            if (e.wheel.which != SDL_TOUCH_MOUSEID && e.wheel.y != 0) {
                int x = 0, y = 0;
                SDL_GetMouseState(&x, &y);
                const int notches = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.y : e.wheel.y;
                Input::InjectZoom(mouse(x, y), std::pow(WheelZoomStep, float(notches)));
            }
            break;
        case SDL_TEXTINPUT:
            Input::InjectText(e.text.text);
            break;
        case SDL_KEYDOWN:
            // Held editing keys repeat; every other key acts once per press.
            if (e.key.repeat && e.key.keysym.sym != SDLK_BACKSPACE && e.key.keysym.sym != SDLK_UP &&
                e.key.keysym.sym != SDLK_DOWN && e.key.keysym.sym != SDLK_LEFT &&
                e.key.keysym.sym != SDLK_RIGHT) {
                break;
            }
            if ((e.key.keysym.mod & KMOD_CTRL) != 0 && e.key.keysym.sym == SDLK_a) {
                Input::InjectKey(Key::SelectAll);
                break;
            }
            // A paste arrives as typed text, so every text field takes it the way it takes typing.
            if ((e.key.keysym.mod & KMOD_CTRL) != 0 && e.key.keysym.sym == SDLK_v) {
                if (char* clip = SDL_GetClipboardText()) {
                    if (*clip != 0) {
                        Input::InjectText(clip);
                    }
                    SDL_free(clip);
                }
                break;
            }
            switch (e.key.keysym.sym) {
            case SDLK_RETURN:
            case SDLK_KP_ENTER:
                Input::InjectKey(Key::Enter);
                break;
            case SDLK_BACKSPACE:
                Input::InjectKey(Key::Backspace);
                break;
            case SDLK_TAB:
                Input::InjectKey(Key::Tab);
                break;
            case SDLK_UP:
                Input::InjectKey(Key::Up);
                break;
            case SDLK_DOWN:
                Input::InjectKey(Key::Down);
                break;
            case SDLK_LEFT:
                Input::InjectKey(Key::Left);
                break;
            case SDLK_RIGHT:
                Input::InjectKey(Key::Right);
                break;
            case SDLK_F1:
                Input::InjectKey(Key::F1);
                break;
            case SDLK_F2:
                Input::InjectKey(Key::F2);
                break;
            case SDLK_F3:
                Input::InjectKey(Key::F3);
                break;
            case SDLK_F11:
                ToggleFullscreen();
                Input::InjectKey(Key::F11);
                break;
            case SDLK_ESCAPE:
                Input::InjectKey(Key::Escape);
                break;
            case SDLK_BACKQUOTE:
                Input::InjectKey(Key::Console);
                break;
            default:
                break;
            }
            break;
        default:
            break;
        }
    }
}

void Window::SetOverlay(std::string text) {
    _impl->Drawer->SetOverlay(std::move(text));
}

void Window::Present(World& world) {
    Impl& s = *_impl;
    if (!s.Renderer) {
        PresentDrawnInSoftware(world);
        return;
    }
    SDL_RenderSetViewport(s.Renderer, nullptr);
    s.Drawer->DrawFrame(world);
    SDL_RenderPresent(s.Renderer);
    // SDL reports finger positions relative to the renderer's viewport as it stands when the events
    // arrive: it is left as the whole window.
    SDL_RenderSetViewport(s.Renderer, nullptr);
}

void Window::PresentDrawnInSoftware(World& world) {
    Impl& s = *_impl;
    // Taken again each frame: a resize replaces the window's pixels.
    SDL_Surface* screen = SDL_GetWindowSurface(s.Sdl);
    if (!screen) {
        return;
    }
    // Where the frame is the window's size (it is, but for the frame between a resize and its event) and
    // the window's pixels are in the renderer's order, the frame is drawn in them and nothing is copied.
    const bool whole = s.Drawer->Width() == screen->w && s.Drawer->Height() == screen->h;
    const bool straight = whole && InOrder(*s.Drawer, *screen);
    s.Drawer->DrawInto(straight ? screen->pixels : nullptr, screen->pitch);
    SDL_Surface* frame = s.Drawer->Image();
    if (!frame) {
        return;
    }
    s.Drawer->DrawFrame(world);
    if (frame->pixels == screen->pixels) {
        SDL_UpdateWindowSurface(s.Sdl);
        return;
    }
    // The frame converted into the window's format: row by row where only the unused byte differs (the
    // screen's takes the frame's alpha, which it ignores), else by SDL.
    SDL_Rect area{0, 0, std::min(frame->w, screen->w), std::min(frame->h, screen->h)};
    if (SameLayout(*frame->format, *screen->format) && !SDL_MUSTLOCK(screen)) {
        for (int y = 0; y < area.h; ++y) {
            std::memcpy(static_cast<Uint8*>(screen->pixels) + std::ptrdiff_t(y) * screen->pitch,
                        static_cast<const Uint8*>(frame->pixels) + std::ptrdiff_t(y) * frame->pitch,
                        std::size_t(area.w) * 4);
        }
    } else {
        SDL_SetSurfaceBlendMode(frame, SDL_BLENDMODE_NONE);
        SDL_BlitSurface(frame, nullptr, screen, &area);
    }
    SDL_UpdateWindowSurface(s.Sdl);
}

} // namespace fb
