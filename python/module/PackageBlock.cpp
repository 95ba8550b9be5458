/*
 * Fills one process-wide control block with the toolkit's package record, registry functions and
 * debug state, then copies it into a POSIX shared-memory object named after the process id.
 * spTestMem first closes the descriptor of an earlier publication, then fills the block, creates
 * the object and maps it just long enough to copy the bytes. The object is a snapshot: later
 * changes to the block don't reach it, and its pointers mean something only in this process. The
 * descriptor stays open, and an exit handler unlinks the name.
 */
#include "python/module/PackageBlock.h"

#include "python/module/PythonApi.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>

#include "python/module/BitmapSource.h"
#include "python/module/CallFrame.h"
#include "python/module/DebugOutput.h"
#include "python/module/ModuleState.h"
#include "python/module/ObjectRegistry.h"
#include "python/module/TextFormat.h"
#include "toolkit/Corvane.h"

namespace Corv {

namespace {

char testBuffer[1024] = "This is in spTestMem\n";

// The object's name as the system takes it (with a leading slash), kept for the exit handler.
char publishedName[64];

// An atexit handler gets no argument, so the name comes from publishedName, which stays empty
// until an object has been created.
void RemoveAtExit() {
    if (publishedName[0] != 0) shm_unlink(publishedName);
}

// Creates the object exclusively with owner-only access; a stale object of the name is removed
// first, once.
int CreateExclusive(const char* name) {
    int fd = shm_open(name, O_CREAT | O_EXCL | O_RDWR, 0600);
    if (fd < 0 && errno == EEXIST) {
        if (shm_unlink(name) == 0)
            fd = shm_open(name, O_CREAT | O_EXCL | O_RDWR, 0600);
        else
            errno = EEXIST;  // the creation's error, not the removal's
    }
    // A new object has size zero, and touching mapped pages beyond its end raises SIGBUS, so it
    // gets the block's size here. errno is saved because close and shm_unlink can overwrite it and
    // spTestMem reports it.
    if (fd >= 0 && ftruncate(fd, sizeof(PackageControlBlock)) != 0) {
        const int error = errno;
        close(fd);
        shm_unlink(name);
        errno = error;
        return -1;
    }
    return fd;
}

// The bitmap-source reader as the package calls it, from its own C code: a bitmap object's getter
// that raises leaves its exception pending for that code rather than ending a call of the module.
BitmapSource PackageBitmapSource(PyObject* value, bool allowUnpaddedRows) {
    const CCallFrame::CNoFrames noFrames;
    return GetBitmapSource(value, allowUnpaddedRows);
}

}  // namespace

PackageBlockHolder& GetPackageBlock() {
    static PackageBlockHolder holder;
    return holder;
}

bool PackageBlockHolder::spTestMem() {
    if (m_block.mappingHandle > 0) {
        close(static_cast<int>(m_block.mappingHandle));
        m_block.mappingHandle = 0;
    }
    // BlockOwnerPid in StalePackageBlocks.cpp parses exactly this form, so the two must change
    // together; process 4321 gives "_CorvMap_4321_Map_".
    m_name = FormatText("%s%d%s", "_CorvMap_", static_cast<int>(getpid()), "_Map_");
    m_block.testBuffer = testBuffer;

    // Without a package the version is 0 and the three pointers are null, and the block is still
    // published.
    ToolkitPackage* package = CCorvane::ExchangePackage(nullptr);
    m_block.version = package != nullptr ? package->version : 0;
    m_block.reserved0 = 0;
    m_block.singleton = package != nullptr ? package->singleton : nullptr;
    m_block.engine = package != nullptr ? package->engine : nullptr;
    m_block.host = package != nullptr ? package->host : nullptr;

    Report(kDebugTrace, "Setting GetCorvDLLControl");
    m_block.lookup = reinterpret_cast<void*>(&Utils::GetScriptControl);
    m_block.registerObject = reinterpret_cast<void*>(&RegisterPublishedObject);
    m_block.registerControlType = reinterpret_cast<void*>(&RegisterControlType);
    m_block.bitmapSource = reinterpret_cast<void*>(&PackageBitmapSource);
    m_block.debugContext = GetDebugContext();
    m_block.currentFunctionName = &CurrentFunctionName;
    Report(kDebugTrace, "Set Package");
    if (m_block.singleton == nullptr) std::printf("pPackage->pCorvane was nullptr\n");
    if (m_block.engine == nullptr) std::printf("pPackage->pTevWindow was nullptr\n");
    std::fflush(stdout);
    // strncpy also zeroes the rest of the field, so no earlier bytes remain in it.
    std::strncpy(m_block.text, "This is a static memory test\n.", sizeof m_block.text);

    bool published = false;
    const std::string objectName = "/" + m_name;
    const int fd = CreateExclusive(objectName.c_str());
    if (fd < 0) {
        m_errorText = FormatText("Could not create file mapping object (%x).\n", errno);
    } else {
        // Stored before the copy, so the shared block carries its own descriptor number.
        m_block.mappingHandle = fd;
        // Recorded before mapping, so the exit handler removes the object even when mmap fails.
        std::snprintf(publishedName, sizeof publishedName, "%s", objectName.c_str());
        static std::once_flag exitHandler;
        std::call_once(exitHandler, [] { std::atexit(RemoveAtExit); });
        void* view = mmap(nullptr, sizeof m_block, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
        if (view == MAP_FAILED) {
            m_errorText = FormatText("Could not map view of file (%d).\n", errno);
            close(fd);
            m_block.mappingHandle = 0;
        } else {
            std::memcpy(view, &m_block, sizeof m_block);
            munmap(view, sizeof m_block);
            published = true;
        }
    }
    Report(kDebugTrace, "Returning from CreateFileMap");
    if (!published) Report(kDebugTrace, "Error = %s", m_errorText.c_str());
    return published;
}

}  // namespace Corv
