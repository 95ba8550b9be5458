// Printing a window's menu tree to the console and the debug output.
#include <cstdio>
#include <string>

#include "platform/win32.h"
#include "window/Window.h"
#include "window/WindowServices.h"
#include "window/menus/MenuLookup.h"
#include "window/menus/MenuText.h"

namespace Corv {
namespace {

// Every text goes to both the console and the debug output, each in its own format.
void Emit(const std::string& console, const std::string& debug) {
    const WindowServices& services = GetWindowServices();
    // Each output is optional; a missing one does not stop the other.
    if (services.consoleWrite != nullptr) services.consoleWrite(console.c_str());
    if (services.processWindowWrite != nullptr) services.processWindowWrite(debug.c_str());
}

std::string Format(const char* format, int32_t id, const std::string& prefix, const std::string& text) {
    // The first call only measures, the second writes. The extra byte holds the terminator and is
    // cut off again, and a failed measurement gives an empty string. Every format must take an
    // int, then two strings, in that order.
    const int length = std::snprintf(nullptr, 0, format, id, prefix.c_str(), text.c_str());
    std::string out(static_cast<size_t>(length > 0 ? length : 0) + 1, '\0');
    std::snprintf(out.data(), out.size(), format, id, prefix.c_str(), text.c_str());
    out.resize(out.size() - 1);
    return out;
}

// The items of one menu with the path prefix; how many lines were printed.
int PrintLevel(HMENU menu, const std::string& prefix, int depth) {
    int printed = 0;
    // A failed count is -1, so the loop does not run and the level adds 0 lines.
    const int count = GetMenuItemCount(menu);
    for (int i = 0; i < count; ++i) {
        char buffer[500];
        const int length = GetMenuStringA(menu, static_cast<UINT>(i), buffer, sizeof buffer, MF_BYPOSITION);
        const std::string text(buffer, length > 0 ? static_cast<size_t>(length) : 0);
        HMENU submenu = GetSubMenu(menu, i);
        if (submenu != nullptr) {
            const int32_t id = SubmenuId(submenu);
            // The two formats differ in how they line up the arrow: the console one carries
            // {x=10}, the debug one pads the id to eight characters, so 42 is followed by six
            // spaces.
            Emit(Format("ID: {p}%d{}{x=10}-> \"{cyan}%s%s{}\" {g}(submenu)\n", id, prefix, text),
                 Format("ID: {p}%-8d{}-> \"{cyan}%s%s{}\" {g}(submenu)\n", id, prefix, text));
            ++printed;
            // The prefix grows into the path form FindMenuItemID reads: "Open" under "File" is
            // printed as File:Open. The depth limit is the same as in the searches, so a submenu
            // at the limit gets its own line but its items are not listed.
            if (depth + 1 < kMaxMenuDepth) printed += PrintLevel(submenu, prefix + text + ":", depth + 1);
            continue;
        }
        // Separators take this path too and are printed and counted, with an empty text.
        const int32_t id = static_cast<int32_t>(GetMenuItemID(menu, i));
        Emit(Format("ID: {p}%d{}{x=10}-> \"{cyan}%s%s{}\"\n", id, prefix, text),
             Format("ID: {p}%-8d{}-> \"{cyan}%s%s{}\"\n", id, prefix, text));
        ++printed;
    }
    return printed;
}

}  // namespace

void CWindow::PrintMenuItems() {
    if (!Usable()) return;
    Emit("\n{y}Window Menu Items Found:\n\n", "\n{y}Window Menu Items Found:\n\n");
    const int printed = m_menu != nullptr ? PrintLevel(m_menu, "", 0) : 0;
    // Covers both a window without a menu and a menu without items, since PrintLevel counts every
    // line it prints, nested ones included.
    if (printed == 0) Emit("\n{cyan}No Window Menu Items Found.", "\n{cyan}No Window Menu Items Found.");
    Emit("\n", "\n");
}

}  // namespace Corv
