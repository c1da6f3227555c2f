#pragma once
// The window's icon: a ball of yarn in the four colours of the graphics
// screen, built into the program from data/icons/yarnspin.png.
#include <SDL.h>

namespace yarn::window {
// Gives `window` the icon; a desktop that shows none, or a failure to decode
// it, leaves the window as it was.
void SetWindowIcon(SDL_Window* window);
}  // namespace yarn::window
