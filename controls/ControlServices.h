// The controls layer's services to the engine (engine/host/EngineServices.h): the built-in styles
// at start-up, button styles a program adds, the rendering of styled buttons and the pictures of
// the built-in resource containers. The toolkit installs them when it starts.
#pragma once

#include "engine/host/EngineServices.h"

namespace Corv {

// Installs every hook below into the engine's services.
void InstallControlServices();

// The hooks, for tests that call them directly.
void LoadHostDefaultStyles(CWinEngineHost* host);
bool ReadHostButtonStyle(CWinEngineHost* host, const char* name, const void* definition);
bool RenderStyledButton(const StyledButtonRequest& request, StyledButtonLook& look);
void FreeStyledButton(StyledButtonLook& look);
bool LoadBuiltinBitmaps(const char* container, const char* const* keys, CBitmap* out, int count);

}  // namespace Corv
