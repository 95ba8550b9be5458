// The toolkit's core namespace-level functions: top-level windows, desktop and text sizes, colours,
// engine handles, work on the GUI thread, the main event, the update period and the vertical
// refresh. Each follows the lazy-singleton convention: the toolkit starts when needed, and while it
// is not ready the function gives its not-ready result. Everything runs on the caller's thread;
// window work reaches the GUI thread through the engine.

#include "core/NamedColors.h"
#include "engine/base/EngineMessage.h"
#include "engine/extras/Vsync.h"
#include "engine/host/EngineGlobals.h"
#include "engine/start/WinEngineHost.h"
#include "engine/windows/EngineWindow.h"
#include "engine/windows/EngineWindows.h"
#include "engine/windows/WindowSize.h"
#include "options/KeywordConstructors.h"
#include "options/KeywordValues.h"
#include "platform/win32.h"
#include "toolkit/AutoUpdatePeriod.h"
#include "toolkit/Corvane.h"
#include "toolkit/DefaultsFile.h"
#include "window/Window.h"

namespace Corv {

namespace {

constexpr int32_t kDefaultWidth = 1200;
constexpr int32_t kDefaultHeight = 800;
constexpr int32_t kDefaultPosition = 50;

// The singleton when the toolkit is ready (started first when needed), else null.
CCorvane* Ready() {
    CCorvane* corvane = CCorvane::GetStaticCorvane();
    return corvane != nullptr && CCorvane::IsReady() ? corvane : nullptr;
}

bool Flag(const kwTable& table, kwId id) {
    const bool* value = table.Get<bool>(id);
    return value != nullptr && *value;
}

// The size kw::Size gives, when it gives a width and a height both above 0.
bool OptionSize(const kwTable& table, int32_t& width, int32_t& height) {
    const auto* size = table.Get<kwValue::Size>(kwId::Size);
    if (size == nullptr) return false;
    const int32_t w = size->hasWidth ? size->width : size->hasWidthF ? static_cast<int32_t>(size->widthF) : 0;
    const int32_t h = size->hasHeight    ? size->height
                      : size->hasHeightF ? static_cast<int32_t>(size->heightF)
                                         : 0;
    if (w <= 0 || h <= 0) return false;
    width = w;
    height = h;
    return true;
}

// The apply step of the defaults file on a new top-level window.
class CWindowDefaultsTarget final : public CDefaultsWindowTarget {
public:
    explicit CWindowDefaultsTarget(CWindow& window) : m_window(window) {}

    void FitToDesktop() override {
        const PackedPair desktop = m_window.GetDesktopSize();
        m_window.SetClientSize(desktop, true);
        m_window.SetMinMaxSize(PackedPair{}, m_window.GetCanvasSize());
    }
    void ClearToDefaultBackground() override {
        m_window.ClsFrame(-1, -1);
        m_window.Cls(-1, -1);
    }
    void SetClsBitmap(const CBitmap& bitmap) override { m_window.SetClsBitmap(bitmap, true); }
    void Cls(const RgbColor& first, const RgbColor& second) override { m_window.Cls(first, second); }
    void ClsRadial(const RgbColor& centre, const RgbColor& edge) override {
        RgbColor2 colours;
        colours.colour1 = centre;
        colours.colour2 = edge;
        m_window.ClsGradient(colours);
    }
    void SetGradientRect(const SettingsRect* rect) override {
        const PackedPair size = m_window.GetWindowSize();
        if (rect != nullptr)
            m_window.SetWinGradient(rect->x, rect->y, rect->width, rect->height, 0);
        else
            m_window.SetWinGradient(0, 0, PackedLow(size), PackedHigh(size), 0);
    }
    void SetPenGradientRect(const SettingsRect* rect) override {
        const PackedPair size = m_window.GetWindowSize();
        if (rect != nullptr)
            m_window.SetWinPenGradient(rect->x, rect->y, rect->width, rect->height, 0);
        else
            m_window.SetWinPenGradient(0, 0, PackedLow(size), PackedHigh(size), 0);
    }
    void SetTitle(const char* title) override { m_window.SetWindowTitle(title); }
    void Show(bool visible) override { m_window.Show(visible); }

private:
    CWindow& m_window;
};

// The clean-up the main window keeps for every top-level window: destroyed on the GUI thread.
void DestroyOnGuiThread(void* hwnd) {
    CEngineCore* engine = GetEngineGlobals().engine.load();
    if (engine != nullptr && hwnd != nullptr)
        SendMessageW(engine->Status().Window(), kEngineMessage, kSubDestroyWindow,
                     reinterpret_cast<LPARAM>(hwnd));
}

// The four NewWindow forms. sizeGiven: the size arguments are the caller's (not the forms that
// take options alone); debugForms: the title and options forms, which start debug mode.
CWindow* MakeTopLevelWindow(int32_t x, int32_t y, int32_t width, int32_t height, const char* title,
                            const ckw& options, bool debugForms) {
    CCorvane* corvane = Ready();
    CWinEngineHost* host = GetEngineGlobals().host.load();
    if (corvane == nullptr || host == nullptr) return &EmptyWindow();
    kwTable table;
    kwTable::Fill(options, table);
    // A title of the caller's (argument, then the title keyword) wins over the program's name.
    if (title == nullptr || *title == 0) {
        const char* const* optionTitle = table.Get<const char*>(kwId::Title);
        title = optionTitle != nullptr ? *optionTitle : nullptr;
    }
    if (title == nullptr || *title == 0) title = host->programName.GetTextOrNull();
    if (debugForms) {
        if (const auto* at = table.Get<kwValue::IntPair>(kwId::At)) x = at->x, y = at->y;
    }

    ckwList<10> nodes;
    nodes.Add(kw::Hidden(true)).Add(kw::ResizeOk(true)).Add(kw::NoOwner(true)).Add(options);

    const bool hidden = Flag(table, kwId::Hidden);
    const bool resizable = Flag(table, kwId::ResizeOk);
    const bool directDraw = Flag(table, kwId::DirectDraw);
    const bool realTime = Flag(table, kwId::RealTime);
    const bool fullScreen = Flag(table, kwId::FullScreen);
    const bool nonPrimary = Flag(table, kwId::NonPrimary);

    int32_t w = 0, h = 0;
    const bool sizeFromOptions = OptionSize(table, w, h);
    if (!sizeFromOptions) {
        const bool argumentsGiveBoth = width >= 1 && height >= 1;
        w = width < 1 ? kDefaultWidth : width;
        h = height < 1 ? kDefaultHeight : height;
        if (fullScreen && !argumentsGiveBoth) {
            const PackedPair desktop = CCorvane::GetDesktopSize();
            w = PackedLow(desktop);
            h = PackedHigh(desktop);
        }
    }
    if (debugForms && (Flag(table, kwId::RunletMode) || Flag(table, kwId::DebugMode)))
        CCorvane::EnterDebugMode();
    // A size beyond the size limit is made at the limit, and the frame is fitted to that size below.
    const SIZE held = CWindowSize::AtLimit(w, h);
    w = held.cx;
    h = held.cy;

    CWindow* window = NewWindow(host, x, y, w, h, title != nullptr ? title : "", nodes);
    if (window == nullptr || !window->isValid()) return &EmptyWindow();
    corvane->mainWindow->RegisterCleanup(window->GetWindowHandle(), DestroyOnGuiThread);
    window->SetAutoHide(true);
    window->SetBufferMode(directDraw);
    if (fullScreen) window->SetFrameless(true, false);
    CWindowDefaultsTarget target(*window);
    CDefaultsFile::Process().ApplyWindowDefaults(target, hidden);
    window->SetPrimaryWindow(!nonPrimary);
    window->SetResizeable(resizable);
    // Taking the sizing frame away keeps the window's rectangle; the drawing area keeps its size.
    // A window made maximised has the size asked for as its normal size; its drawing area holds
    // the screen now, so one already on the screen takes the screen's size (a hidden one takes it
    // when it is shown).
    if (const HWND hwnd = window->GetWindowHandle(); IsZoomed(hwnd)) {
        if (IsWindowVisible(hwnd)) window->Maximize();
    } else if (window->GetWindowSize() != PackPair(w, h)) {
        window->SetWindowSize(w, h, true);
    }
    if (directDraw || realTime) window->SetFastUpdate();
    return window;
}

}  // namespace

// ---- Windows ----------------------------------------------------------------------------------------

CWindow* CCorvane::GetMainWindow() {
    CCorvane* corvane = Ready();
    return corvane != nullptr ? corvane->mainWindow : nullptr;
}

CWindow* CCorvane::NewWindow(const ckw& options) {
    return MakeTopLevelWindow(kDefaultPosition, kDefaultPosition, 0, 0, nullptr, options, true);
}

CWindow* CCorvane::NewWindow(const char* title, const ckw& options) {
    return MakeTopLevelWindow(kDefaultPosition, kDefaultPosition, 0, 0, title, options, true);
}

CWindow* CCorvane::NewWindow(int32_t x, int32_t y, int32_t width, int32_t height, const ckw& options) {
    return MakeTopLevelWindow(x, y, width, height, nullptr, options, false);
}

CWindow* CCorvane::NewWindow(PackedPair position, PackedPair size, const ckw& options) {
    return MakeTopLevelWindow(PackedLow(position), PackedHigh(position), PackedLow(size), PackedHigh(size),
                              nullptr, options, false);
}

CWindow* CCorvane::NewNonPrimaryWindow(const ckw& options) {
    CWindow* window = NewWindow(options);
    window->SetPrimaryWindow(false);
    return window;
}

CBitmap CCorvane::CreateBitmap(PackedPair size) {
    if (Ready() == nullptr) return CBitmap();
    return CBitmap::Create(PackedLow(size), PackedHigh(size));
}

CBitmap CCorvane::ReadImageFile(const char* path, int* error) {
    if (Ready() == nullptr) return CBitmap();
    return CDefaultsFile::ReadImageFile(path, error);
}

PackedPair CCorvane::GetDesktopSize() {
    RECT desktop{};
    GetClientRect(GetDesktopWindow(), &desktop);
    return PackPair(desktop.right - desktop.left, desktop.bottom - desktop.top);
}

PackedPair CCorvane::GetTextSize(const char* font, const char* text) {
    CCorvane* corvane = Ready();
    return corvane != nullptr ? corvane->mainWindow->GetTextSize(font, text) : PackedPair{};
}

CTextString CCorvane::GetFontName(HFONT font) {
    CCorvane* corvane = Ready();
    CTextString name;
    if (corvane == nullptr) return name;
    const char* registered = corvane->mainWindow->GetFontName(font);
    if (registered != nullptr) name = registered;
    return name;
}

bool CCorvane::IsEngineWindow(HWND window) {
    CCorvane* corvane = Ready();
    if (corvane == nullptr || window == nullptr) return false;
    CRecordPin record = corvane->engine->FindControlByHwnd(window, false);
    return record && record->type == kControlWindow;
}

bool CCorvane::UpdateAll() {
    CCorvane* corvane = Ready();
    if (corvane == nullptr) return false;
    corvane->engine->Windows().UpdateAllWindows();
    return true;
}

bool CCorvane::StartGdiPlus() {
    return CVsync::StartGdiplus();
}

EngineHandleTable* CCorvane::GetEngineHandleTable() {
    CCorvane* corvane = Ready();
    return corvane != nullptr ? &corvane->engine->Handles() : nullptr;
}

EngineHandle* CCorvane::NewEngineHandle() {
    // The none entry of a table that belongs to no engine: what a caller gets while not ready.
    static EngineHandleTable detached;
    EngineHandleTable* table = GetEngineHandleTable();
    if (table == nullptr) return detached.NoneEntry();
    EngineHandle* entry = table->Add(table->NewTemporaryKey());
    return entry != nullptr ? entry : table->NoneEntry();
}

EngineHandleTable* CCorvane::NewEngineHandle(int32_t* key, EngineHandle** entry) {
    if (key != nullptr) *key = 0;
    if (entry != nullptr) *entry = nullptr;
    EngineHandleTable* table = GetEngineHandleTable();
    if (table == nullptr) return nullptr;
    const int32_t newKey = table->NewTemporaryKey();
    EngineHandle* added = table->Add(newKey);
    if (added == nullptr) added = table->NoneEntry();
    if (key != nullptr) *key = newKey;
    if (entry != nullptr) *entry = added;
    return table;
}

int64_t CCorvane::RunOnGuiThread(int64_t (*function)(void* data), void* data) {
    CCorvane* corvane = Ready();
    if (corvane == nullptr || function == nullptr) return 0;
    return static_cast<int64_t>(corvane->engine->Windows().RunValueOnGuiThread(function, data));
}

bool CCorvane::RaiseMainEvent() {
    CCorvane* corvane = Ready();
    CEngineWindow* data = corvane != nullptr ? corvane->mainWindow->GetWindowData() : nullptr;
    return data != nullptr && data->RaiseEvent15(-1);
}

// ---- Colours --------------------------------------------------------------------------------------

RgbColor CCorvane::GetColor(const char* name) {
    CCorvane* corvane = Ready();
    if (corvane == nullptr || name == nullptr || *name == 0) return RgbColor{};
    return corvane->mainWindow->GetNamedColor(name);
}

RgbColor CCorvane::GetColor(const char* name, bool* found) {
    CCorvane* corvane = Ready();
    if (corvane == nullptr) return RgbColor{0, 0, 0};
    bool known = false;
    RgbColor colour =
        name != nullptr && *name != 0 ? corvane->mainWindow->GetNamedColor(name, &known) : RgbColor{};
    if (found != nullptr) *found = known;
    return known ? colour : RgbColor{};
}

RgbColor CCorvane::GetDefaultBgColor() {
    CCorvane* corvane = Ready();
    return corvane != nullptr ? corvane->mainWindow->GetDefaultBgColor() : NamedColors::DefaultBackground();
}

RgbColor CCorvane::GetDefaultFgColor() {
    CCorvane* corvane = Ready();
    return corvane != nullptr ? corvane->mainWindow->GetDefaultFgColor() : RgbColor{255, 255, 255};
}

// ---- Events and timing ------------------------------------------------------------------------------

void CCorvane::SetEventCallback(void (*function)(void* engine)) {
    CCorvane* corvane = Ready();
    if (corvane != nullptr) corvane->engine->Windows().SetEventCallback(function);
}

bool CCorvane::SetWinTimerUpdateMs(int32_t milliseconds) {
    return SetAutoUpdatePeriod(milliseconds);
}

bool CCorvane::VsyncStart(CWindow* window) {
    if (CVsync::VsyncWindow() == window && CVsync::ThreadRunning()) return true;
    CVsync::Stop();
    return CVsync::Start(window);
}

bool CCorvane::VsyncWait(bool /*flag*/) {
    CCorvane* corvane = Ready();
    if (corvane == nullptr) return false;
    if (CVsync::ThreadRunning()) CVsync::Stop();
    CVsync::WaitFrame();
    const bool allClosed = corvane->engine->Windows().AllWindowsClosed();
    return !corvane->mainWindow->WindowClosing() && !allClosed;
}

}  // namespace Corv
