// The package block: a 1384-byte block published at module start in a named shared-memory object,
// "_CorvMap_<pid>_Map_", for other code in the same process. It holds the toolkit's package record
// (singleton, engine, engine host), the registry's lookup and register functions, the control-type
// registrar, the bitmap-source reader, the debug context, the address of the
// current-function-name variable and a print callback that shows a text in the toolkit's
// information window.
//
// The object is created with owner-only access and only when no object of that name exists (a
// stale one of ours is removed first); it is removed at process exit. Nothing is ever read back
// from it. A failure only shows on the debug output at level _debug; module start goes on.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace Corv {

struct DebugContext;

struct PackageControlBlock {
    // The toolkit's package record.
    int32_t version;
    uint32_t reserved0;
    void* singleton;
    void* engine;
    void* host;
    uint32_t reserved1;
    char text[1028];                  // "This is a static memory test\n."
    char* testBuffer;                 // 1024 bytes in this process: "This is in spTestMem\n"
    void (*print)(const char* text);  // shows a text in the toolkit's information window
    void* lookup;                     // Utils::GetScriptControl
    void* registerObject;             // RegisterPublishedObject
    void* registerControlType;        // RegisterControlType
    void* bitmapSource;               // the bitmap-source reader of the numpy arrays
    DebugContext* debugContext;
    const void* currentFunctionName;  // address of the const char* variable
    int64_t mappingHandle;            // the object's descriptor
    uint8_t reserved2[248];
};
static_assert(sizeof(PackageControlBlock) == 1384);
static_assert(offsetof(PackageControlBlock, text) == 36);
static_assert(offsetof(PackageControlBlock, testBuffer) == 1064);
static_assert(offsetof(PackageControlBlock, print) == 1072);
static_assert(offsetof(PackageControlBlock, lookup) == 1080);
static_assert(offsetof(PackageControlBlock, currentFunctionName) == 1120);
static_assert(offsetof(PackageControlBlock, mappingHandle) == 1128);

class PackageBlockHolder {
public:
    // Builds the block and publishes it (again: the earlier object is replaced); true when copied
    // into the shared object.
    bool spTestMem();
    // The print callback published with the block; set before spTestMem, which keeps it.
    void SetPrintCallback(void (*print)(const char* text)) { m_block.print = print; }

    const std::string& Name() const { return m_name; }
    const std::string& ErrorText() const { return m_errorText; }
    const PackageControlBlock& Block() const { return m_block; }

private:
    std::string m_name;       // "_CorvMap_<pid>_Map_"
    std::string m_errorText;  // the last failure
    PackageControlBlock m_block{};
};

PackageBlockHolder& GetPackageBlock();

}  // namespace Corv
