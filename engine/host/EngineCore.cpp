// The engine core's start-up (run-time libraries, hidden windows, instance), the creators of the
// control types, and the engine colours.
#include "engine/host/EngineCore.h"

#include "core/EngineColors.h"
#include "engine/host/EngineGlobals.h"
#include "platform/win32.h"

namespace Corv {

namespace {

// Static storage starts every slot at null, so a type without an installed creator looks up as
// null.
ControlCreator creators[16];

}  // namespace

bool CEngineCore::OnGuiThread() {
    // The id is zero until a GUI thread is recorded, and until then the answer is false on every
    // thread.
    DWORD gui = GetEngineGlobals().guiThreadId.load();
    return gui != 0 && gui == GetCurrentThreadId();
}

void CEngineCore::SetControlCreator(int32_t type, ControlCreator creator) {
    // A type outside 0 to 15 is dropped silently, and FindControlCreator answers null for it.
    if (type >= 0 && type < 16) creators[type] = creator;
}

ControlCreator CEngineCore::FindControlCreator(int32_t type) {
    return type >= 0 && type < 16 ? creators[type] : nullptr;
}

CEngineCore::CEngineCore(HWND ownerWindow, HWND ownerWindow2, HINSTANCE instanceHandle,
                         void (*freeRecord)(ControlRecord* record))
    : m_records(freeRecord) {
    EngineGlobals& globals = GetEngineGlobals();
    for (ControlFacet* facet :
         {&m_listBoxFacet, &m_comboBoxFacet, &m_sliderFacet, &m_buttonFacet, &m_windowFacet, &m_editBoxFacet})
        facet->engine = this;
    m_instance = instanceHandle;
    globals.instance = instanceHandle;
    m_libraries.Load();
    globals.sliderInstance = instanceHandle;
    m_hiddenWindow = ownerWindow;
    // The cell is a heap copy of the second window handle, so its address stays valid after the
    // constructor's parameter is gone.
    globals.hiddenWindowCell = new HWND(ownerWindow2);
}

bool CEngineCore::CheckLibraries(uint8_t flags[4]) const {
    return m_libraries.Check(flags);
}

int CEngineCore::AddEngineColor(const char* name, COLORREF colour) {
    return CEngineColors::Add(name, colour);
}

void CEngineCore::AddEngineColors() {
    for (size_t i = 0; i < kEngineColorTableSize; ++i) {
        const EngineColorEntry& e = kEngineColorTable[i];
        // A COLORREF keeps red in the low byte: r 0x12, g 0x34 and b 0x56 give 0x563412.
        AddEngineColor(e.name, e.r | e.g << 8 | e.b << 16);
    }
}

}  // namespace Corv
