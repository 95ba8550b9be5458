// The key messages a window was sent, checked against the keys a test typed: the message, the
// virtual key, and from lParam the scan code, Alt's context bit and the transition bits.
#pragma once

#include <gtest/gtest.h>

#include <iterator>
#include <vector>

#include "platform/win32.h"

namespace CorvTest {

struct ExpectedKey {
    UINT message;
    WPARAM vk;
    DWORD scan;
    bool alt, up;
};

inline bool IsKeyMessage(UINT message) {
    return message >= WM_KEYDOWN && message <= WM_SYSKEYUP && message != WM_CHAR;
}

// `logged`: any record with message, wParam and lParam, in the order they were sent.
template <class Logged, size_t N>
void ExpectKeyMessages(const std::vector<Logged>& logged, const ExpectedKey (&expected)[N]) {
    ASSERT_EQ(logged.size(), N);
    for (size_t i = 0; i < N; ++i) {
        SCOPED_TRACE(i);
        const auto lParam = static_cast<DWORD>(logged[i].lParam);
        EXPECT_EQ(logged[i].message, expected[i].message);
        EXPECT_EQ(logged[i].wParam, expected[i].vk);
        EXPECT_EQ((lParam >> 16) & 0xFF, expected[i].scan);
        EXPECT_EQ((lParam >> 29) & 1, expected[i].alt ? 1u : 0u);
        EXPECT_EQ(lParam >> 30, expected[i].up ? 3u : 0u);
    }
}

}  // namespace CorvTest
