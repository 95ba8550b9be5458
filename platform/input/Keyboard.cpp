// Key characters and scan codes, and TranslateMessage.
#include <cstring>

#include "platform/base/Clock.h"
#include "platform/input/Input.h"
#include "platform/input/internal/Keyboard.h"
#include "platform/shared/ThreadQueue.h"

namespace Corv::Platform {

// Turns virtual keys into scan codes and characters, and puts the character message of a key press
// on the thread's queue. ScanCodeOf and CharacterOf are pure lookups that keep no state; the
// caller supplies the modifiers. TranslateMessage reads those modifiers with GetKeyState and asks
// CharacterOf only when the message brings no character of its own. In both lookups 0 means that
// the key has no result.
DWORD ScanCodeOf(UINT vk) {
    static const char* const kRows[] = {"1234567890", "QWERTYUIOP", "ASDFGHJKL", "ZXCVBNM"};
    // Codes run without gaps along a row, so a row needs only its first one: 'E' is at index 2 of
    // the second row, giving 16 + 2 = 18. The order of the characters in kRows is therefore part
    // of the result.
    static const DWORD kRowStart[] = {2, 16, 30, 44};
    for (int row = 0; row < 4; ++row) {
        const char* keys = kRows[row];
        // The range check must come before strchr, which would match key 0 with the string's
        // terminator and return 2 + 10 = 12, and would cut a larger value down to a char.
        if (const char* at = vk < 128 && vk ? strchr(keys, static_cast<int>(vk)) : nullptr) {
            return kRowStart[row] + static_cast<DWORD>(at - keys);
        }
    }
    switch (vk) {
        case VK_ESCAPE:
            return 1;
        case VK_OEM_MINUS:
            return 12;
        case VK_OEM_PLUS:
            return 13;
        case VK_BACK:
            return 14;
        case VK_TAB:
            return 15;
        case VK_OEM_4:
            return 26;
        case VK_OEM_6:
            return 27;
        case VK_RETURN:
            return 28;
        case VK_CONTROL:
        case VK_LCONTROL:
            return 29;
        case VK_OEM_1:
            return 39;
        case VK_OEM_7:
            return 40;
        case VK_OEM_3:
            return 41;
        case VK_SHIFT:
        case VK_LSHIFT:
            return 42;
        case VK_OEM_5:
            return 43;
        case VK_OEM_COMMA:
            return 51;
        case VK_OEM_PERIOD:
            return 52;
        case VK_OEM_2:
            return 53;
        case VK_RSHIFT:
            return 54;
        case VK_MULTIPLY:
            return 55;
        case VK_MENU:
        case VK_LMENU:
            return 56;
        case VK_SPACE:
            return 57;
        case VK_CAPITAL:
            return 58;
        case VK_HOME:
            return 71;
        case VK_UP:
            return 72;
        case VK_PRIOR:
            return 73;
        case VK_LEFT:
            return 75;
        case VK_RIGHT:
            return 77;
        case VK_END:
            return 79;
        case VK_DOWN:
            return 80;
        case VK_NEXT:
            return 81;
        case VK_INSERT:
            return 82;
        case VK_DELETE:
            return 83;
        default:
            // The function keys are consecutive too: F1 gives 59 and F10 gives 68. Any other key
            // gives 0.
            return (vk >= VK_F1 && vk <= VK_F10) ? 59 + (vk - VK_F1) : 0;
    }
}

wchar_t CharacterOf(UINT vk, bool shift, bool control, bool alt, bool capsLock) {
    // Tested ahead of the control branch, whose default would return 0 for this key.
    if (vk == VK_CANCEL) return 3;  // Ctrl+Break
    // Control together with Alt skips this branch and gives the ordinary character. With Control
    // alone, letters become 1 to 26 whatever Shift and Caps Lock say (C gives 3), and keys not
    // listed give nothing.
    if (control && !alt) {
        if (vk >= 'A' && vk <= 'Z') return static_cast<wchar_t>(vk - 'A' + 1);
        switch (vk) {
            case VK_OEM_4:
                return 27;
            case VK_OEM_5:
                return 28;
            case VK_OEM_6:
                return 29;
            case VK_RETURN:
                return 10;
            case VK_BACK:
                return 127;
            default:
                return 0;
        }
    }
    // Shift and Caps Lock cancel each other out: with both or neither, 'A' (65) becomes 'a' (97).
    // Caps Lock affects letters only.
    if (vk >= 'A' && vk <= 'Z') return static_cast<wchar_t>((shift != capsLock) ? vk : vk + 32);
    // The string is indexed by the digit, so it starts with the shifted 0; Shift+2 picks index 2,
    // '@'.
    if (vk >= '0' && vk <= '9')
        return shift ? static_cast<wchar_t>(")!@#$%^&*("[vk - '0']) : static_cast<wchar_t>(vk);
    if (vk >= VK_NUMPAD0 && vk <= VK_NUMPAD9) return static_cast<wchar_t>('0' + (vk - VK_NUMPAD0));
    struct Pair {
        UINT vk;
        char plain;
        char shifted;
    };
    static const Pair kKeys[] = {
        {VK_SPACE, ' ', ' '},     {VK_RETURN, 13, 13},      {VK_TAB, 9, 9},
        {VK_ESCAPE, 27, 27},      {VK_BACK, 8, 8},          {VK_MULTIPLY, '*', '*'},
        {VK_ADD, '+', '+'},       {VK_SUBTRACT, '-', '-'},  {VK_DECIMAL, '.', '.'},
        {VK_DIVIDE, '/', '/'},    {VK_OEM_1, ';', ':'},     {VK_OEM_PLUS, '=', '+'},
        {VK_OEM_COMMA, ',', '<'}, {VK_OEM_MINUS, '-', '_'}, {VK_OEM_PERIOD, '.', '>'},
        {VK_OEM_2, '/', '?'},     {VK_OEM_3, '`', '~'},     {VK_OEM_4, '[', '{'},
        {VK_OEM_5, '\\', '|'},    {VK_OEM_6, ']', '}'},     {VK_OEM_7, '\'', '"'},
    };
    // Keys whose two columns are equal ignore Shift, so Shift+Return still gives 13.
    for (const Pair& p : kKeys) {
        if (p.vk == vk) return static_cast<wchar_t>(shift ? p.shifted : p.plain);
    }
    return 0;
}

}  // namespace Corv::Platform

using namespace Corv::Platform;

BOOL TranslateMessage(const MSG* msg) {
    if (!msg) return FALSE;
    // A key release counts as translated but queues nothing; messages other than key messages
    // return FALSE.
    if (msg->message != WM_KEYDOWN && msg->message != WM_SYSKEYDOWN) {
        return msg->message == WM_KEYUP || msg->message == WM_SYSKEYUP;
    }
    // The high bit tells whether a key is held; Caps Lock is read below through the low bit, its
    // toggle state.
    auto down = [](int vk) { return (GetKeyState(vk) & 0x8000) != 0; };
    // A key from the display carries the character its keyboard layout gave; VK_PACKET carries
    // its text; the others get the layer's own layout.
    wchar_t character = msg->lPrivate || msg->wParam == VK_PACKET
                            ? static_cast<wchar_t>(msg->lPrivate)
                            : CharacterOf(static_cast<UINT>(msg->wParam), down(VK_SHIFT), down(VK_CONTROL),
                                          down(VK_MENU), (GetKeyState(VK_CAPITAL) & 1) != 0);
    // A key without a character, such as an arrow, still returns TRUE.
    if (!character) return TRUE;
    UINT message = msg->message == WM_SYSKEYDOWN ? WM_SYSCHAR : WM_CHAR;
    // The character comes next, before anything already queued (as if typed with the key).
    CThreadQueue& queue = CurrentQueue();
    {
        // The lock covers only the push and is released before the activity is noted.
        std::lock_guard guard(queue.Info().Lock());
        queue.PushFront(CQueuedMessage{MSG{msg->hwnd, message, static_cast<WPARAM>(character), msg->lParam,
                                           static_cast<DWORD>(ClockMs()), msg->pt, 0},
                                       0, 0});
    }
    NoteQueueActivity();
    return TRUE;
}
