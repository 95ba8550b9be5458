// The standard streams as the display backend's private copy of SDL2 reaches them. That copy is
// the static archive, compiled for executables: its reads of stdin and stderr are renamed to these
// two pointers when the build makes the copy (platform/CMakeLists.txt), since a shared library
// cannot reach the C library's own variables the way that code does. SDL uses them only for its
// log lines and assertion prompts, long after these are set (when the library is loaded).
#include <cstdio>

extern "C" {
__attribute__((visibility("hidden"))) FILE* CorvSdlStderr = stderr;
__attribute__((visibility("hidden"))) FILE* CorvSdlStdin = stdin;
}
