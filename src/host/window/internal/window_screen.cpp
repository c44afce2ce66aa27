#include "host/window/internal/window_screen.h"

#include <SDL_syswm.h>

#include <algorithm>
#include <cstring>
#include <string_view>

#include "host/window/internal/window_picture.h"

namespace vornak {
namespace {

constexpr const char* kTitle = "VORNAK MASTER";
constexpr int kMinimumWidth = 320;
constexpr int kMinimumHeight = 240;
// XRGB8888, the layout FillPicture writes.
constexpr std::uint32_t kTextureFormat = SDL_PIXELFORMAT_RGB888;
constexpr unsigned int kGlRenderer = 0x1F01;  // GL_RENDERER

void DestroyTexture(SDL_Texture*& texture) {
  if (texture != nullptr) SDL_DestroyTexture(texture);
  texture = nullptr;
}

// Whether the renderer draws through a GL that runs on the processor (Mesa's
// llvmpipe, softpipe or swrast: a virtual X server, a machine without a
// graphics driver). SDL's own software renderer does the same work in a
// fraction of the time there.
bool OnSoftwareGl(SDL_Renderer* renderer) {
  SDL_RendererInfo info{};
  if (SDL_GetRendererInfo(renderer, &info) != 0 || std::strncmp(info.name, "opengl", 6) != 0) return false;
  using GetString = const unsigned char* (*)(unsigned int);
  void* address = SDL_GL_GetProcAddress("glGetString");
  if (address == nullptr) return false;
  GetString getString = nullptr;
  std::memcpy(&getString, &address, sizeof getString);
  const unsigned char* name = getString(kGlRenderer);
  if (name == nullptr) return false;
  const std::string_view text(reinterpret_cast<const char*>(name));
  for (const std::string_view software : {"llvmpipe", "softpipe", "Software Rasterizer", "swrast"}) {
    if (text.find(software) != std::string_view::npos) return true;
  }
  return false;
}

SDL_Renderer* CreateRenderer(SDL_Window* window) {
  // Frames are paced by time (one per refresh at most), never by blocking
  // in the present.
  SDL_SetHint(SDL_HINT_RENDER_VSYNC, "0");
  SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_TARGETTEXTURE);
  if (renderer == nullptr) renderer = SDL_CreateRenderer(window, -1, 0);
  if (renderer == nullptr || !OnSoftwareGl(renderer)) return renderer;
  SDL_DestroyRenderer(renderer);
  // The software renderer then puts its pixels straight to the window, not
  // through the same GL again.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE);
  if (renderer != nullptr) return renderer;
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, nullptr);
  return SDL_CreateRenderer(window, -1, 0);
}

}  // namespace

std::unique_ptr<WindowScreen> WindowScreen::Open(bool fullScreen, std::string& why) {
  SDL_Rect desktop{};
  if (SDL_GetDisplayBounds(0, &desktop) != 0) desktop = {SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 0, 0};
  SDL_Rect usable = desktop;
  SDL_GetDisplayUsableBounds(0, &usable);
  const WindowSize windowed = WindowedSize(usable.w, usable.h);
  constexpr Uint32 kAlways = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  // Full screen, the window is made as large as the desktop, so that it
  // fills the screen even where no window manager carries out the
  // full-screen request (a bare X server); the size of its windowed form is
  // set when it takes that form.
  SDL_Window* window =
      fullScreen ? SDL_CreateWindow(kTitle, desktop.x, desktop.y, std::max(desktop.w, windowed.width),
                                    std::max(desktop.h, windowed.height), kAlways | SDL_WINDOW_FULLSCREEN_DESKTOP)
                 : SDL_CreateWindow(kTitle, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, windowed.width,
                                    windowed.height, kAlways);
  if (window == nullptr) {
    why = std::string("cannot open a window: ") + SDL_GetError();
    return nullptr;
  }
  SDL_SetWindowMinimumSize(window, kMinimumWidth, kMinimumHeight);
  SDL_Renderer* renderer = CreateRenderer(window);
  if (renderer == nullptr) {
    why = std::string("cannot draw in the window: ") + SDL_GetError();
    SDL_DestroyWindow(window);
    return nullptr;
  }
  std::unique_ptr<WindowScreen> screen(new WindowScreen(window, renderer));
  screen->windowed_ = {SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, windowed.width, windowed.height};
  if (!screen->MakePictureTexture(why)) return nullptr;
  screen->Resized();
  // Full screen, the picture is under the pointer; motion over the black
  // around it brings the pointer back.
  if (fullScreen) {
    SDL_ShowCursor(SDL_DISABLE);
    screen->pointerShown_ = false;
  }
  return screen;
}

WindowScreen::WindowScreen(SDL_Window* window, SDL_Renderer* renderer) : window_(window), renderer_(renderer) {
  SDL_RendererInfo info{};
  if (SDL_GetRendererInfo(renderer_, &info) == 0) {
    rendersToTextures_ = (info.flags & SDL_RENDERER_TARGETTEXTURE) != 0;
    maxTextureWidth_ = info.max_texture_width;
    maxTextureHeight_ = info.max_texture_height;
  }
}

WindowScreen::~WindowScreen() {
  DestroyTexture(intermediate_);
  DestroyTexture(picture_);
  SDL_DestroyRenderer(renderer_);
  SDL_DestroyWindow(window_);
}

bool WindowScreen::MakePictureTexture(std::string& why) {
  picture_ = SDL_CreateTexture(renderer_, kTextureFormat, SDL_TEXTUREACCESS_STREAMING, kPictureWidth, kPictureHeight);
  if (picture_ == nullptr) {
    why = std::string("cannot make the picture's texture: ") + SDL_GetError();
    return false;
  }
  SDL_SetTextureBlendMode(picture_, SDL_BLENDMODE_NONE);
  SDL_SetTextureScaleMode(picture_, SDL_ScaleModeNearest);
  return true;
}

// Without render targets (or when the texture cannot be had) the picture is
// drawn to its place directly, with nearest filtering: sharp, a little uneven.
void WindowScreen::MakeIntermediateTexture() {
  DestroyTexture(intermediate_);
  intermediateStale_ = true;
  if (!rendersToTextures_) return;
  intermediate_ = SDL_CreateTexture(renderer_, kTextureFormat, SDL_TEXTUREACCESS_TARGET,
                                    kPictureWidth * layout_.prescaleX, kPictureHeight * layout_.prescaleY);
  if (intermediate_ == nullptr) return;
  SDL_SetTextureBlendMode(intermediate_, SDL_BLENDMODE_NONE);
  SDL_SetTextureScaleMode(intermediate_, SDL_ScaleModeLinear);
}

void WindowScreen::Upload(const IndexedImage& frame) {
  void* pixels = nullptr;
  int pitch = 0;
  if (SDL_LockTexture(picture_, nullptr, &pixels, &pitch) != 0) return;
  FillPicture(frame, pixels, pitch);
  SDL_UnlockTexture(picture_);
  intermediateStale_ = true;
}

void WindowScreen::Draw() {
  if (intermediate_ != nullptr && intermediateStale_) {
    SDL_SetRenderTarget(renderer_, intermediate_);
    SDL_RenderCopy(renderer_, picture_, nullptr, nullptr);
    SDL_SetRenderTarget(renderer_, nullptr);
    intermediateStale_ = false;
  }
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, SDL_ALPHA_OPAQUE);
  SDL_RenderClear(renderer_);
  const PixelRect& place = layout_.picture;
  if (place.width > 0 && place.height > 0) {
    const SDL_Rect target{place.x, place.y, place.width, place.height};
    SDL_RenderCopy(renderer_, intermediate_ != nullptr ? intermediate_ : picture_, nullptr, &target);
  }
  SDL_RenderPresent(renderer_);
}

void WindowScreen::Resized() {
  if (SDL_GetRendererOutputSize(renderer_, &drawableWidth_, &drawableHeight_) != 0) return;
  const PictureLayout layout = LayOutPicture(drawableWidth_, drawableHeight_, maxTextureWidth_, maxTextureHeight_);
  const bool rescaled = layout.prescaleX != layout_.prescaleX || layout.prescaleY != layout_.prescaleY;
  layout_ = layout;
  if (rescaled || intermediate_ == nullptr) MakeIntermediateTexture();
}

void WindowScreen::RecreateTextures() {
  DestroyTexture(intermediate_);
  DestroyTexture(picture_);
  std::string why;
  MakePictureTexture(why);
  MakeIntermediateTexture();
}

// Both ways the window's place is set by hand as well, so that the switch
// also works where no window manager carries out full-screen requests.
void WindowScreen::ToggleFullScreen() {
  if ((SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0) {
    SDL_SetWindowFullscreen(window_, 0);
    SDL_SetWindowSize(window_, windowed_.w, windowed_.h);
    SDL_SetWindowPosition(window_, windowed_.x, windowed_.y);
  } else {
    SDL_GetWindowPosition(window_, &windowed_.x, &windowed_.y);
    SDL_GetWindowSize(window_, &windowed_.w, &windowed_.h);
    SDL_Rect desktop{};
    if (SDL_GetDisplayBounds(std::max(SDL_GetWindowDisplayIndex(window_), 0), &desktop) == 0) {
      SDL_SetWindowPosition(window_, desktop.x, desktop.y);
      SDL_SetWindowSize(window_, desktop.w, desktop.h);
    }
    SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP);
  }
  Resized();
}

void WindowScreen::LeaveFullScreen() {
  if ((SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0) SDL_SetWindowFullscreen(window_, 0);
}

void WindowScreen::PointerMoved(int x, int y) {
  int windowWidth = 0;
  int windowHeight = 0;
  SDL_GetWindowSize(window_, &windowWidth, &windowHeight);
  if (windowWidth <= 0 || windowHeight <= 0) return;
  // Window coordinates are points; the layout is in drawable pixels.
  const int drawableX = static_cast<int>(static_cast<long long>(x) * drawableWidth_ / windowWidth);
  const int drawableY = static_cast<int>(static_cast<long long>(y) * drawableHeight_ / windowHeight);
  const bool show = !OnPicture(layout_.picture, drawableX, drawableY);
  if (show == pointerShown_) return;
  pointerShown_ = show;
  SDL_ShowCursor(show ? SDL_ENABLE : SDL_DISABLE);
}

int WindowScreen::RefreshRate() const {
  const int display = SDL_GetWindowDisplayIndex(window_);
  SDL_DisplayMode mode{};
  if (display < 0 || SDL_GetCurrentDisplayMode(display, &mode) != 0) return 0;
  return mode.refresh_rate;
}

int WindowScreen::DisplayDescriptor() const {
#if defined(SDL_VIDEO_DRIVER_X11)
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (SDL_GetWindowWMInfo(window_, &info) == SDL_TRUE && info.subsystem == SDL_SYSWM_X11) {
    return ConnectionNumber(info.info.x11.display);
  }
#endif
  return -1;
}

}  // namespace vornak
