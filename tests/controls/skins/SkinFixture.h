// A toolkit window to render styled controls on: 400 x 160, cleared to a dark blue backdrop, so
// that captured backgrounds are told apart from the colour a render is given.
#pragma once

#include <gtest/gtest.h>

#include "controls/styles/StyleRegistry.h"
#include "core/RgbColor.h"
#include "engine/base/EngineMessage.h"
#include "engine/records/NamedItemList.h"
#include "engine/windows/EngineWindow.h"
#include "engine/windows/EngineWindows.h"
#include "platform/testing/TestDriver.h"
#include "platform/win32.h"
#include "toolkit/Corvane.h"

namespace SkinTest {

inline Corv::CEngineCore* Engine() {
    Corv::CCorvane::Create();
    return Corv::CCorvane::Current()->engine;
}

inline const Corv::RgbColor kBackdrop{20, 44, 130};  // the window's pixels
inline const Corv::RgbColor kGiven{200, 0, 200};     // the colour renders are given

class SkinWindow : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        number = Engine()->Windows().CreateWindowFromOptions(0, 20, 20, 400, 160, "skins", "noautoupdate");
        ASSERT_GT(number, 0);
        Corv::CRecordPin record = Engine()->FindControl(number - 1);
        ASSERT_TRUE(record);
        window = record->win.engineWindow;
        hwnd = record->handle;
        Corv::Platform::CTestDriver::WaitIdle();
        window->ClearClient(static_cast<int32_t>(kBackdrop.ToColorRef()), -1);
    }
    static void TearDownTestSuite() {
        SendMessageW(Engine()->Status().Window(), Corv::kEngineMessage, Corv::kSubDestroyWindow,
                     reinterpret_cast<LPARAM>(hwnd));
        Corv::Platform::CTestDriver::WaitIdle();
    }

    static const Corv::CSkinGraphics& Composite(const char* name) {
        const Corv::CSkinGraphics* style =
            Corv::CompositeStyleOf(Engine()->StyleRegistry().Find(Corv::kButtonStyleKind, name));
        EXPECT_NE(style, nullptr) << name;
        return *style;
    }

    static inline int32_t number = 0;
    static inline Corv::CEngineWindow* window = nullptr;
    static inline HWND hwnd = nullptr;
};

}  // namespace SkinTest
