// The seventeen resource containers the toolkit carries in its own image. Their bytes are made at
// build time by the resource packer (resources/) from our own art and compiled into the library as
// a generated table; this is the look-up the users open them through:
//
//   const BuiltinContainer* c = FindBuiltinContainer("ArrowBox");
//   PgrHandle handle;
//   if (c && handle.Open(c->data, c->hasHeader ? 0 : c->size) == 0) ...
//
// Eight containers have a header (opened with size 0 or their size), nine are headerless (opened
// with their size). The data is constant and lives as long as the program.
#pragma once

#include <cstddef>
#include <cstdint>

namespace Corv {

struct BuiltinContainer {
    const char* name;
    const uint8_t* data;
    uint32_t size;
    bool hasHeader;
};

// Container names:
//   "SliderStyle"                                                       with header
//   "CorvDefaultButtonMed", "CorvDefaultButtonSmall", "CorvDefaultCheckboxMed"   headerless
//   "IconInfoSmall", "IconStopSmall", "IconEnterDataSmall", "IconQuestionSmall",
//   "IconWarningSmall"                                                  headerless
//   "ArrowBox", "ColorWheel", "ImageView", "BeforeAfter", "LibraryInfo",
//   "ProcessWindow", "ProcessOverlay"                                   with header
//   "HoverWindow"                                                       headerless
// Null for any other name (compared exactly).
const BuiltinContainer* FindBuiltinContainer(const char* name);

// The whole table, in the order above.
const BuiltinContainer* BuiltinContainers(size_t* count);

// The real size of a built-in container image when `image` is the start of one (or of its body
// behind the 16-byte header, then without the header); 0 for any other pointer.
uint32_t BuiltinImageSize(const void* image);

// Written by the packer into the generated source of the build tree.
extern const BuiltinContainer kBuiltinContainerTable[];
extern const size_t kBuiltinContainerCount;

}  // namespace Corv
