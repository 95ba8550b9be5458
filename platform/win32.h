// The platform layer as one header: toolkit code includes this the way Windows code includes its
// system header. Every function here is the project's own Linux implementation (see README).
#pragma once

#include "platform/base/Types.h"
#include "platform/base/LastError.h"
#include "platform/base/Text.h"
#include "platform/base/Clock.h"
#include "platform/base/Kernel.h"
#include "platform/user/Messages.h"
#include "platform/user/User.h"
#include "platform/input/Input.h"
#include "platform/console/Console.h"
#include "platform/gdi/Bitmap.h"
#include "platform/gdi/Blend.h"
#include "platform/gdi/Dc.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/gdi/Region.h"
#include "platform/gdi/Shapes.h"
#include "platform/gdi/Font.h"
#include "platform/gdi/TextOut.h"
#include "platform/gdiplus/GdiPlus.h"
