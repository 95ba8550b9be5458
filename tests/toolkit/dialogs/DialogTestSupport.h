// Toolkit dialog tests' shared set-up: the toolkit started once per test process, a clean dialog
// record and answer queue per test, and the means to act as the user on a held dialog that runs on
// a thread of its own.
#pragma once

#include <gtest/gtest.h>

#include <future>
#include <string>
#include <vector>

#include "engine/host/EngineGlobals.h"
#include "engine/start/WinEngineHost.h"
#include "platform/testing/TestDriver.h"
#include "platform/win32.h"
#include "toolkit/Corvane.h"
#include "toolkit/DialogHelper.h"
#include "toolkit/DialogLayout.h"
#include "toolkit/DialogResponder.h"
#include "window/Window.h"

namespace CorvTest {

using Corv::CDialogAnswer;
using Corv::CDialogRecord;
using Corv::CDialogResponder;
using Corv::Platform::CTestDriver;

inline Corv::CCorvane& Toolkit() {
    Corv::CCorvane::Create();
    return *Corv::CCorvane::Current();
}

inline Corv::CDialogHelper& Dialogs() {
    return Toolkit().dialogs;
}

inline Corv::CWinEngineHost* Host() {
    Toolkit();
    return Corv::GetEngineGlobals().host.load();
}

class DialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        Toolkit();
        CDialogResponder::SetHold(false);
        CDialogResponder::Reset();
        CTestDriver::ResetMessageBoxes();
    }
    void TearDown() override {
        CDialogResponder::SetHold(false);
        CDialogResponder::Reset();
        CTestDriver::ResetMessageBoxes();
    }

    static CDialogRecord Last() {
        std::vector<CDialogRecord> records = CDialogResponder::Records();
        return records.empty() ? CDialogRecord{} : records.back();
    }
    // The record's item of the kind (and button id), or null.
    static const Corv::CDialogItemRecord* ItemOf(const CDialogRecord& record, int32_t kind,
                                                 int32_t buttonId = -1) {
        for (const Corv::CDialogItemRecord& item : record.items)
            if (item.kind == kind && (buttonId < 0 || item.buttonId == buttonId)) return &item;
        return nullptr;
    }
    static int CountOf(const CDialogRecord& record, int32_t kind) {
        int n = 0;
        for (const Corv::CDialogItemRecord& item : record.items) n += item.kind == kind ? 1 : 0;
        return n;
    }

    // Runs `dialog` on a thread of its own with the responder holding its dialogs for the test's
    // input; returns the running call and the record of the dialog once it waits.
    template <class F>
    static auto RunHeld(F dialog, CDialogRecord* record) {
        CDialogResponder::SetHold(true);
        auto running = std::async(std::launch::async, std::move(dialog));
        EXPECT_TRUE(CDialogResponder::WaitForWaitingDialog(record));
        return running;
    }
    // A user's click in the middle of a control of the held dialog.
    static void ClickControl(const Corv::CDialogItemRecord* item) {
        ASSERT_NE(item, nullptr);
        ASSERT_NE(item->control, nullptr);
        CTestDriver::Click(item->control, (item->rect.right - item->rect.left) / 2,
                           (item->rect.bottom - item->rect.top) / 2);
    }
};

}  // namespace CorvTest
