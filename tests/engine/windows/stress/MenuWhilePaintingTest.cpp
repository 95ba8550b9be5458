// A menu bar attached to an engine window by another thread while the GUI thread keeps painting the
// window: the window's sizes and text metrics are refreshed under the rules their readers use (the
// ThreadSanitizer stage runs this test), and they follow the client area the menu bar leaves.
#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <thread>

#include "engine/EngineTestSupport.h"
#include "engine/windows/EngineWindows.h"

using namespace Corv;
using namespace CorvTest;
using Corv::Platform::CTestDriver;

namespace {

// Invalidates the window without pause until stopped, and writes a line of text into it now and
// then (a drawing step that reads the text metrics under the drawing lock).
class CPainter {
public:
    CPainter(HWND window, CEngineWindow* drawing)
        : m_thread([this, window, drawing] {
              for (int round = 0; !m_stop.load(); ++round) {
                  InvalidateRect(window, nullptr, FALSE);
                  if (round % 16 == 0) {
                      drawing->LockText();
                      drawing->Write("line\n", false);  // releases the text lock
                  }
                  Sleep(0);
              }
          }) {}
    ~CPainter() {
        m_stop = true;
        m_thread.join();
    }

private:
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};

struct Metrics {
    int32_t clientHeight;  // the stored client height
    int32_t rows;          // the text rows that fit in it
    int32_t lineHeight;
};

Metrics MetricsOf(CEngineWindow& w) {
    CDrawLock lock(w, kLockUpdate);
    const TextState& text = w.Text().State();
    return Metrics{w.Size().ClientHeight(), text.rows, text.lineHeight};
}

int32_t ClientHeightOf(HWND window) {
    RECT client{};
    GetClientRect(window, &client);
    return client.bottom;
}

}  // namespace

TEST(MenuWhilePainting, AttachingAMenuRefreshesTheSizesTheGuiThreadPaintsWith) {
    CEngineCore* e = Engine();
    const int32_t number = e->Windows().CreateWindowFromOptions(1, 40, 40, 300, 200, "menus", "");
    ASSERT_GT(number, 0);
    const HWND hwnd = HandleOf(number);
    CEngineWindow* w = WindowOf(number);
    const int32_t menu = e->Windows().CreateMenuRecord(number - 1);
    ASSERT_GT(menu, 0);
    ASSERT_EQ(e->Windows().InsertMenuItem(menu, "File", 101, nullptr), 1);
    CTestDriver::WaitIdle();
    const int32_t withoutMenu = ClientHeightOf(hwnd);
    {
        CPainter painter(hwnd, w);
        for (int round = 0; round < 6; ++round) {
            ASSERT_EQ(e->Windows().AttachMenu(menu), 1);
            CTestDriver::WaitIdle();
            const int32_t withMenu = ClientHeightOf(hwnd);
            EXPECT_LT(withMenu, withoutMenu);  // the bar takes its rows from the client area
            Metrics m = MetricsOf(*w);
            EXPECT_EQ(m.clientHeight, withMenu);
            ASSERT_GT(m.lineHeight, 0);
            EXPECT_EQ(m.rows, withMenu / m.lineHeight);

            SetMenu(hwnd, nullptr);  // the next attach changes the client area again
            CTestDriver::WaitIdle();
            m = MetricsOf(*w);
            EXPECT_EQ(m.clientHeight, withoutMenu);
            EXPECT_EQ(m.rows, withoutMenu / m.lineHeight);
        }
    }
    DestroyEngineWindow(number);
    CTestDriver::WaitIdle();
}
