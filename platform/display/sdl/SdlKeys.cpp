/*
 * Turns an SDL key into the virtual-key code that the display thread queues as input. Keys that
 * give a letter, digit or listed punctuation mark are matched by the character the keyboard layout
 * assigns them, the rest by their position on the keyboard. Both lookups are stateless and use 0
 * for no match, which lets one fall through to the other. A final 0 makes HandleKey drop the key
 * event, press and release alike.
 */
#include "platform/display/sdl/SdlKeys.h"

#include <SDL.h>

#include "platform/input/Input.h"

namespace Corv::Platform {
namespace {

// Punctuation of a US keyboard, by the character the key gives unshifted.
UINT PunctuationKey(SDL_Keycode sym) {
    switch (sym) {
        case SDLK_SEMICOLON:
            return VK_OEM_1;
        case SDLK_EQUALS:
            return VK_OEM_PLUS;
        case SDLK_COMMA:
            return VK_OEM_COMMA;
        case SDLK_MINUS:
            return VK_OEM_MINUS;
        case SDLK_PERIOD:
            return VK_OEM_PERIOD;
        case SDLK_SLASH:
            return VK_OEM_2;
        case SDLK_BACKQUOTE:
            return VK_OEM_3;
        case SDLK_LEFTBRACKET:
            return VK_OEM_4;
        case SDLK_BACKSLASH:
            return VK_OEM_5;
        case SDLK_RIGHTBRACKET:
            return VK_OEM_6;
        case SDLK_QUOTE:
            return VK_OEM_7;
        default:
            return 0;
    }
}

UINT PlacedKey(SDL_Scancode code) {
    // SDL numbers F1 to F12 without a gap, so the offset carries over: F5 is 4 past F1 and gives
    // VK_F1 + 4, VK_F5. F13 and above match nothing here and end as 0.
    if (code >= SDL_SCANCODE_F1 && code <= SDL_SCANCODE_F12) return VK_F1 + (code - SDL_SCANCODE_F1);
    // SDL places keypad 0 after keypad 9, while VK_NUMPAD0 comes before VK_NUMPAD1. Hence the + 1
    // here and a case of its own for 0 below: keypad 3 gives VK_NUMPAD0 + 1 + 2, VK_NUMPAD3.
    if (code >= SDL_SCANCODE_KP_1 && code <= SDL_SCANCODE_KP_9)
        return VK_NUMPAD0 + 1 + (code - SDL_SCANCODE_KP_1);
    switch (code) {
        case SDL_SCANCODE_RETURN:
        case SDL_SCANCODE_KP_ENTER:
            return VK_RETURN;
        case SDL_SCANCODE_ESCAPE:
            return VK_ESCAPE;
        case SDL_SCANCODE_BACKSPACE:
            return VK_BACK;
        case SDL_SCANCODE_TAB:
            return VK_TAB;
        case SDL_SCANCODE_SPACE:
            return VK_SPACE;
        case SDL_SCANCODE_CAPSLOCK:
            return VK_CAPITAL;
        case SDL_SCANCODE_PAUSE:
            return VK_PAUSE;
        case SDL_SCANCODE_INSERT:
            return VK_INSERT;
        case SDL_SCANCODE_HOME:
            return VK_HOME;
        case SDL_SCANCODE_PAGEUP:
            return VK_PRIOR;
        case SDL_SCANCODE_DELETE:
            return VK_DELETE;
        case SDL_SCANCODE_END:
            return VK_END;
        case SDL_SCANCODE_PAGEDOWN:
            return VK_NEXT;
        case SDL_SCANCODE_RIGHT:
            return VK_RIGHT;
        case SDL_SCANCODE_LEFT:
            return VK_LEFT;
        case SDL_SCANCODE_DOWN:
            return VK_DOWN;
        case SDL_SCANCODE_UP:
            return VK_UP;
        case SDL_SCANCODE_NUMLOCKCLEAR:
            return VK_NUMLOCK;
        case SDL_SCANCODE_SCROLLLOCK:
            return VK_SCROLL;
        case SDL_SCANCODE_KP_DIVIDE:
            return VK_DIVIDE;
        case SDL_SCANCODE_KP_MULTIPLY:
            return VK_MULTIPLY;
        case SDL_SCANCODE_KP_MINUS:
            return VK_SUBTRACT;
        case SDL_SCANCODE_KP_PLUS:
            return VK_ADD;
        case SDL_SCANCODE_KP_0:
            return VK_NUMPAD0;
        case SDL_SCANCODE_KP_PERIOD:
            return VK_DECIMAL;
        // Left and right modifiers are one key each to the layer, as its key state keeps them.
        case SDL_SCANCODE_LSHIFT:
        case SDL_SCANCODE_RSHIFT:
            return VK_SHIFT;
        case SDL_SCANCODE_LCTRL:
        case SDL_SCANCODE_RCTRL:
            return VK_CONTROL;
        case SDL_SCANCODE_LALT:
        case SDL_SCANCODE_RALT:
            return VK_MENU;
        // Main-row letters and digits have no case here, so one whose layout character
        // VirtualKeyOf does not match ends as 0.
        default:
            return 0;
    }
}

}  // namespace

// Modifiers are not consulted: Shift leaves the code as it is, and the keypad digits give
// VK_NUMPAD codes whatever Num Lock says.
UINT VirtualKeyOf(const SDL_Keysym& key) {
    SDL_Keycode sym = key.sym;
    // Letter codes are the capital ASCII letters: SDLK_c is 2 past SDLK_a and gives 'C'.
    if (sym >= SDLK_a && sym <= SDLK_z) return static_cast<UINT>('A' + (sym - SDLK_a));
    // Digits of the main row (the keypad's have scan codes of their own).
    if (sym >= SDLK_0 && sym <= SDLK_9 &&
        !(key.scancode >= SDL_SCANCODE_KP_1 && key.scancode <= SDL_SCANCODE_KP_0))
        return static_cast<UINT>('0' + (sym - SDLK_0));
    if (UINT vk = PunctuationKey(sym)) return vk;
    return PlacedKey(key.scancode);
}

}  // namespace Corv::Platform
