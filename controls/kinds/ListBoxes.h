// CListBox and CComboBox: the toolkit's handles of an engine list box and of a drop-down combo box.
// Both take their items as one text with one item per line, where a line may end in a selection
// marker ("[1]", "[checked]", "[0]" ...; see SplitLines), and report the user's choice through flags
// the engine sets in the record: a list box when an item is double-clicked, a combo box whenever its
// selection changes.
//
// Each handle is its control's primary handler and keeps the base answers; attachment, the guard
// (engine set, the parent window open and the record found at attachment still live), the delete
// callback and destruction follow ControlBinding.h. Operations run on the caller's thread and send
// the standard list-box and combo-box messages to the control window; unusable handles answer
// false, 0, (0, 0) or an empty optional and send nothing.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>

#include "controls/handles/ControlBinding.h"
#include "core/PackedPair.h"
#include "engine/controls/ComboProc.h"
#include "engine/controls/ListProc.h"
#include "platform/base/Types.h"

namespace Corv {

class CWindow;
class CEngineCore;

class CListBox : public CListBoxHandler {
public:
    CListBox() = default;
    ~CListBox() override;

    // Binds the handle to the record with the 1-based id (of any type) and keeps its window.
    void Attach(int32_t id, CWindow* parent, CEngineCore* engine);
    // One item (the text as it stands).
    bool AddString(const char* text);
    // Every line of the text as an item; when lines carry a selecting marker, the last of them is
    // selected. False for a null or empty text.
    bool AddItem(const char* items);
    // The item last chosen by a double click.
    int32_t GetSelection();
    // Whether an item was chosen since the last read; the read clears it unless peek.
    bool ItemSelected(bool peek = false);
    // Selects the item in the box; the chosen selection stays as it is.
    bool SetSelection(int32_t index);
    int32_t GetNumItems();
    bool SetLocation(int32_t x, int32_t y);
    // A removed control's record is always hidden.
    bool Show(bool show = true);
    bool Repaint(bool erase = true);
    bool IsValid() const;

    HWND GetWindowHandle() const { return IsValid() ? m_window : nullptr; }
    std::shared_ptr<const std::atomic<bool>> GetLiveToken() const { return m_binding.alive; }
    ControlBinding& Binding() { return m_binding; }

    static void DeleteCallback(void* handle);

private:
    ControlBinding m_binding;
    HWND m_window = nullptr;
};

class CComboBox : public CComboBoxHandler {
public:
    CComboBox() = default;
    ~CComboBox() override;

    void Attach(int32_t id, CWindow* parent, CEngineCore* engine);
    // One item; the first item of a box without a cue banner becomes its selection.
    bool AddString(const char* text);
    // As CListBox::AddItem; false also when nothing is left after trimming.
    bool AddItem(const char* items);
    // index above the count becomes the count (no item selected), below -1 becomes 0; -1 clears it.
    bool SetSelection(int32_t index);
    int32_t GetSelection();
    // The selection when it changed since the last read; the flag is cleared unless peek.
    std::optional<int32_t> ItemSelected(bool peek = false);
    // The grey text shown while nothing is selected; clears the selection.
    bool SetCueBanner(const char* text);
    // The cue text under the name of the window's combo-box creation.
    bool SetTitleCell(const char* text) { return SetCueBanner(text); }
    bool ClearList();
    int32_t GetNumItems();
    bool SetLocation(int32_t x, int32_t y);
    PackedPair GetLocation();
    PackedPair GetSize(bool frame = true);
    bool Show(bool show = true);
    bool Redraw();
    bool Repaint(bool erase = true);
    bool IsValid() const { return m_binding.IsLive(); }

    HWND GetWindowHandle() const { return IsValid() ? m_window : nullptr; }
    std::shared_ptr<const std::atomic<bool>> GetLiveToken() const { return m_binding.alive; }
    ControlBinding& Binding() { return m_binding; }

    static void DeleteCallback(void* handle);

private:
    ControlBinding m_binding;
    HWND m_window = nullptr;
};

// The shared empty handles: never attached.
CListBox& EmptyListBox();
CComboBox& EmptyComboBox();

}  // namespace Corv
