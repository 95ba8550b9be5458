// Resource containers of any content through the container reader and the item expander. The
// first byte picks the mode:
//   0  the rest is opened as it stands (size given; header or not);
//   1  the rest gets a right check (and header sum and size) first, so that the fuzzer reaches
//      the directory, the strings and the items behind the check;
//   2  the rest goes to PgrExpand alone.
// When a container opens, its text entries are read with every getter and the items they name are
// read raw, expanded and as a bitmap. Everything must stay inside the data and every bitmap be usable.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "controls/resources/PgrExpand.h"
#include "controls/resources/PgrHandle.h"
#include "controls/resources/PgrWriter.h"

namespace {

void Touch(const uint8_t* data, uint32_t size) {
    if (data && size) {
        volatile uint8_t sink = data[size - 1];  // the whole block is there
        (void)sink;
    }
}

// Entries are alike to the reader; reading the first few keeps a run short when thousands of
// entries name one large item.
constexpr int kEntriesRead = 48;

void ReadEverything(Corv::PgrHandle& handle) {
    for (int i = 0; i < handle.TextCount() && i < kEntriesRead; ++i) {
        std::string key, value;
        if (!handle.TextAt(i, key, value)) continue;
        const char* k = key.c_str();
        handle.FindText(k);
        int number = 0;
        handle.GetIntRc(number, k);
        handle.GetBool(false, k);
        Corv::RgbColor colour;
        handle.GetColorRc(colour, k);
        handle.GetTripleRc(colour, k);
        Corv::PgrPoint point;
        handle.GetPointRc(point, k);
        handle.HasItemData(k);
        for (const bool raw : {true, false}) {
            uint32_t size = 0;
            std::unique_ptr<uint8_t[]> item = handle.ReadItem(k, nullptr, &size, raw);
            if (item) Touch(item.get(), size);
        }
        Corv::CBitmap bitmap = handle.GetBitmapAlt(k);
        if (!bitmap.isEmpty() && bitmap.isInvalid()) abort();
        if (bitmap.pixels) Touch(bitmap.pixels, static_cast<uint32_t>(bitmap.size));
    }
    for (int i = 0; i < handle.ItemCount() && i < kEntriesRead; ++i) {
        std::string name;
        uint32_t size = 0;
        handle.ItemAt(i, name, size);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2 || size > (1u << 24)) return 0;  // a size of 0 would mean "take it from the header"
    const int mode = data[0] % 3;
    std::vector<uint8_t> image(data + 1, data + size);  // its own block: reads past it are caught
    if (mode == 2) {
        uint32_t expandedSize = 0;
        std::unique_ptr<uint8_t[]> out =
            Corv::PgrExpand(image.data(), static_cast<uint32_t>(image.size()), &expandedSize);
        if (out) Touch(out.get(), expandedSize + 1);
        return 0;
    }
    if (mode == 1) Corv::PgrRewriteCheck(image);
    Corv::PgrHandle handle;
    if (handle.Open(image.data(), static_cast<uint32_t>(image.size())) == Corv::kPgrOpen)
        ReadEverything(handle);
    return 0;
}
