// The SDL window with its renderer and the two textures of the sharp
// scaling: the PC picture (streaming, 640 x 400, nearest filtering) and the
// intermediate one (a render target, the picture enlarged by whole numbers,
// linear filtering), drawn letterboxed on black (window_layout.h).
#pragma once

#include <SDL.h>

#include <cstdint>
#include <memory>
#include <string>

#include "host/frame_render.h"
#include "host/picture_layout.h"

namespace vornak {

class WindowScreen {
 public:
  // Opens the window, full screen on the desktop or as a window of 640 x 480
  // times a whole number (resizable and high-DPI aware either way), and a
  // renderer that does not wait for vertical sync. SDL's video must be
  // initialised. nullptr, with the reason in `why`, when either cannot be
  // made.
  static std::unique_ptr<WindowScreen> Open(bool fullScreen, std::string& why);
  ~WindowScreen();
  WindowScreen(const WindowScreen&) = delete;
  WindowScreen& operator=(const WindowScreen&) = delete;

  // Puts a new picture (frame_render.h) into the streaming texture.
  void Upload(const IndexedImage& frame);
  // Draws the last picture uploaded and presents it.
  void Draw();
  // Follows the window's size (and the display it is on): the layout and
  // the intermediate texture.
  void Resized();
  // The renderer lost what its render targets held; the next Draw renders the
  // intermediate texture again.
  void TargetsLost() { intermediateStale_ = true; }
  // The renderer lost its textures: makes them again, empty; the caller
  // uploads the picture again.
  void RecreateTextures();
  void ToggleFullScreen();
  // Leaves full screen, so that the desktop is as it was even if the window
  // system is slow to take the window away.
  void LeaveFullScreen();
  // The mouse moved to (x, y) in window coordinates: the pointer hides over
  // the picture and shows over the black around it.
  void PointerMoved(int x, int y);
  // The refresh rate of the window's display, 0 when unknown.
  int RefreshRate() const;
  // The descriptor of the window system's connection (X11), for a wait that
  // watches it beside another input; -1 when it is not known (Wayland).
  int DisplayDescriptor() const;

 private:
  WindowScreen(SDL_Window* window, SDL_Renderer* renderer);
  bool MakePictureTexture(std::string& why);
  void MakeIntermediateTexture();

  SDL_Window* window_;
  SDL_Renderer* renderer_;
  SDL_Texture* picture_ = nullptr;
  SDL_Texture* intermediate_ = nullptr;
  bool rendersToTextures_ = false;
  int maxTextureWidth_ = 0;
  int maxTextureHeight_ = 0;
  int drawableWidth_ = 0;
  int drawableHeight_ = 0;
  PictureLayout layout_;
  SDL_Rect windowed_{};  // the window's place when it is not full screen
  bool intermediateStale_ = true;
  bool pointerShown_ = true;
};

}  // namespace vornak
