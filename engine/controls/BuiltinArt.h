// The pictures the engine reads from its embedded resource containers: the information window's
// picture and the hover window's label parts.
//
// The windows read them through a container handle (open a container, read an item by its
// "SECTION:NAME" key into a bitmap, close). Until the toolkit's own containers exist, the items are
// drawn in code here, with the sizes the windows expect; only this file changes when they arrive.
#pragma once

#include "core/Bitmap.h"

namespace Corv {

enum class ArtContainerId {
    InfoWindow,   // "Image"
    HoverWindow,  // "Bitmaps:ShadowLeft", "Bitmaps:ShadowMiddle", ... "Bitmaps:Wallpaper2"
};

class CArtContainer {
public:
    // 0 when open.
    int Open(ArtContainerId container);
    // Replaces out (its old memory freed) with the item; out stays empty when the container is not
    // open or has no such item. Returns out.
    CBitmap& GetBitmap(CBitmap& out, const char* key) const;
    void Close() { m_open = false; }

    // The information window's picture size.
    static constexpr int kInfoWidth = 480;
    static constexpr int kInfoHeight = 300;

private:
    bool m_open = false;
    ArtContainerId m_id = ArtContainerId::InfoWindow;
};

}  // namespace Corv
