#pragma once
// Draws through SDL_Renderer (a comment may name it).
#include <SDL.h>
struct SDL_Surface;
TTF_Font* font();  // SDL_ttf in a comment is fine
void push(b2Body* body);
