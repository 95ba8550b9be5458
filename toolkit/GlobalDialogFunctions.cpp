// The namespace-level dialog functions: thin forwarders to the singleton's dialogs and to the main
// window's file and continue dialogs. Each starts the toolkit when needed and gives its not-ready
// result while it is not ready. They run on the caller's thread; the dialogs wait as their own code
// says.
#include "engine/host/EngineGlobals.h"
#include "engine/start/WinEngineHost.h"
#include "toolkit/Corvane.h"
#include "window/Window.h"

namespace Corv {

namespace {

constexpr const char* kExitText = "Program Finished. Press Button to Continue";
constexpr const char* kExitTitle = "End Program.";

// The singleton when the toolkit is ready (started first when needed), else null.
CCorvane* Ready() {
    // GetStaticCorvane has to come first: it is the call that may start the toolkit, so asking
    // IsReady before it could give a stale no. A singleton that exists but is not ready counts as
    // null here.
    CCorvane* corvane = CCorvane::GetStaticCorvane();
    return corvane != nullptr && CCorvane::IsReady() ? corvane : nullptr;
}

}  // namespace

void CCorvane::InfoWindow(const char* text, const ckw& options) {
    if (CCorvane* corvane = Ready()) corvane->dialogs.Info(text, options);
}

bool CCorvane::OkCancelWindow(const char* text, const ckw& options) {
    CCorvane* corvane = Ready();
    return corvane != nullptr && corvane->dialogs.OkCancel(text, options);
}

bool CCorvane::YesNoWindow(const char* text, const ckw& options) {
    CCorvane* corvane = Ready();
    return corvane != nullptr && corvane->dialogs.YesNo(text, options);
}

int32_t CCorvane::YesNoCancelWindow(const char* text, const ckw& options) {
    CCorvane* corvane = Ready();
    // The not-ready result is 2, not the 0 that the number prompts below give.
    return corvane != nullptr ? corvane->dialogs.YesNoCancel(text, options) : 2;
}

// When the toolkit is not ready the result is 0 and cancelled is not written, so a caller that
// reads it must set it beforehand. GetInteger and GetString treat it the same way.
double CCorvane::GetFloat(const char* prompt, bool* cancelled, const ckw& options) {
    CCorvane* corvane = Ready();
    return corvane != nullptr ? corvane->dialogs.GetFloat(prompt, cancelled, options) : 0;
}

int32_t CCorvane::GetInteger(const char* prompt, bool* cancelled, const ckw& options) {
    CCorvane* corvane = Ready();
    return corvane != nullptr ? corvane->dialogs.GetInteger(prompt, cancelled, options) : 0;
}

CTextString CCorvane::GetString(const char* prompt, bool* cancelled, const ckw& options) {
    CCorvane* corvane = Ready();
    return corvane != nullptr ? corvane->dialogs.GetString(prompt, cancelled, options) : CTextString();
}

CTextString CCorvane::GetOpenFile(const char* filter) {
    CCorvane* corvane = Ready();
    return corvane != nullptr ? corvane->mainWindow->GetOpenFile(filter) : CTextString();
}

void CCorvane::PleaseWaitWindow(const char* text, const ckw& options) {
    CCorvane* corvane = Ready();
    if (corvane == nullptr) return;
    corvane->dialogs.PleaseWait(text, options);
    // The window is looked up only after PleaseWait has run, and may still be null. Marking it
    // primary matters to GetEvent and the close waits, which decide by separate counts of visible
    // primary and secondary windows.
    if (CWindow* window = corvane->dialogs.PleaseWaitWindow()) window->SetPrimaryWindow(true);
}

void CCorvane::PleaseWaitSetProgress(int32_t percent) {
    if (CCorvane* corvane = Ready()) corvane->dialogs.SetProgress(percent);
}

bool CCorvane::PleaseWaitCanceled(bool peek) {
    CCorvane* corvane = Ready();
    return corvane != nullptr && corvane->dialogs.PleaseWaitCancelled(peek);
}

void CCorvane::ClosePleaseWait() {
    if (CCorvane* corvane = Ready()) corvane->dialogs.ClosePleaseWait();
}

void CCorvane::QuickButton(const char* text, const char* title, const ckw& options) {
    // Text and title go on unchanged, even when null; only ExitButton puts in defaults.
    if (CCorvane* corvane = Ready()) corvane->mainWindow->ContinueDialog(text, title, options);
}

int32_t CCorvane::ExitButton(const char* text, const ckw& options) {
    CCorvane* corvane = Ready();
    if (corvane == nullptr) return 0;
    if (text == nullptr || *text == 0) text = kExitText;
    // One load into a local, so the null test and the use below see the same host.
    CWinEngineHost* host = GetEngineGlobals().host.load();
    const char* title = host != nullptr ? host->programName.GetTextOrNull() : nullptr;
    // The program's name is the title when there is one, else kExitTitle: with no host, the title
    // is "End Program."
    corvane->mainWindow->ContinueDialog(text, title != nullptr ? title : kExitTitle, options);
    // Also 0 when not ready, so the result does not tell whether the dialog was shown.
    return 0;
}

}  // namespace Corv
