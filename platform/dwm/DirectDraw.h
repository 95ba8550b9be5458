// The DirectDraw availability probe. Creating the object is the toolkit's test that DirectDraw is
// there: it succeeds and hands out one process-wide object that supports nothing else.
#pragma once

#include "platform/base/Types.h"

struct GUID {
    DWORD Data1;
    WORD Data2;
    WORD Data3;
    BYTE Data4[8];
};
struct IUnknown;
struct IDirectDraw;
using LPDIRECTDRAW = IDirectDraw*;

#define DD_OK S_OK
#define DDERR_INVALIDPARAMS E_INVALIDARG
#define DDERR_DIRECTDRAWALREADYCREATED (static_cast<HRESULT>(0x88760232u))
#define CLASS_E_NOAGGREGATION (static_cast<HRESULT>(0x80040110u))

// `driver` null (the primary display) or DDCREATE_* values are accepted; aggregation is not.
HRESULT DirectDrawCreate(GUID* driver, LPDIRECTDRAW* directDraw, IUnknown* outer);
