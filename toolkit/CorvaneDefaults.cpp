// CCorvane's defaults-file functions: forwarders to the process's CDefaultsFile, which keeps the
// search places, the text and the settings under its own lock (any thread may call these).
#include "toolkit/Corvane.h"
#include "toolkit/DefaultsFile.h"

namespace Corv {

void CCorvane::SearchDefaults() {
    CDefaultsFile::Process().SearchDefaults();
}

bool CCorvane::LoadDefaultsFile(const char* path) {
    return CDefaultsFile::Process().LoadDefaultsFile(path);
}

void CCorvane::ApplyDefaults() {
    CDefaultsFile::Process().ApplyDefaults();
}

void CCorvane::SetDefaultsFile(const char* path) {
    CDefaultsFile::Process().SetDefaultsFile(path);
}

void CCorvane::DisableDefaults() {
    CDefaultsFile::Process().DisableDefaults();
}

void CCorvane::DisplayDefaultPaths() {
    CDefaultsFile::Process().DisplayDefaultPaths();
}

CBitmap CCorvane::ReadImageData(const void* bytes, size_t length, int* error) {
    return CDefaultsFile::ReadImageData(bytes, length, error);
}

}  // namespace Corv
