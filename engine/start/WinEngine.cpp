/*
 * Brings the engine up in its constructor: window classes and record creators first, then status
 * defaults, pens and colours.
 */
#include "engine/start/WinEngine.h"

#include "core/NamedColors.h"

namespace Corv {

CWinEngine::CWinEngine(HWND ownerWindow, HWND ownerWindow2, HINSTANCE instance)
    : CEngineControls(ownerWindow, ownerWindow2, instance) {
    RegisterClasses();
    RegisterRecordCreators();
    m_status.MakeDefaults();
    m_look.MakePens();
    AddEngineColors();
    NamedColors::Build();
}

}  // namespace Corv
