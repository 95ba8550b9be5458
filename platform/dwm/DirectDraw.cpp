#include "platform/dwm/DirectDraw.h"

// The object the probe hands out; nothing is ever called on it.
struct IDirectDraw {
    int unused;
};

HRESULT DirectDrawCreate(GUID*, LPDIRECTDRAW* directDraw, IUnknown* outer) {
    if (!directDraw) return DDERR_INVALIDPARAMS;
    *directDraw = nullptr;
    if (outer) return CLASS_E_NOAGGREGATION;
    static IDirectDraw object{0};
    *directDraw = &object;
    return DD_OK;
}
