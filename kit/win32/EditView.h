// A native edit window (single- or multi-line) showing a TextEntry on its form's window.
#pragma once

#include <windows.h>
// Everything below needs the declarations of windows.h.
#include "base/win/UniqueHandle.h"
#include "kit/ui/Form.h"
#include "kit/ui/TextEntry.h"

namespace kit::win32 {

// Main thread only. The edit is a child of the form's window, at the control's bounds times the
// form's scale; scrolled partly out of view it is cut by a window region, wholly out it hides.
// A single line sits in the middle of a box taller than it: the edit's client area shrinks to
// the line, and the bands it leaves inside the border are painted and clicked as the client is.
// Its keys go through the form's router first (Enter and Escape reach the form); what the router
// leaves goes to the edit. Enter is a new line only in an entry that wants it; elsewhere it ends
// the edit and is the form's. The form must have its window. An entry whose view shows on demand
// gets its window the first time it is shown, not before.
class EditView final : public TextEntryView {
public:
    // Makes entry's view on form's window, and has the form place it from now on.
    static EditView& attach(Form& form, TextEntry& entry);

    EditView(Form& form, TextEntry& entry);
    ~EditView() override;
    EditView(const EditView&) = delete;
    EditView& operator=(const EditView&) = delete;

    HWND handle() const { return m_edit; }

    // TextEntryView.
    void place(const NativePlacement& placement) override;
    void setText(const std::string& text) override;
    TextSelection selection() const override;
    void setSelection(TextSelection selection) override;
    void setReadOnly(bool readOnly) override;
    void setMaxLength(int maxLength) override;
    void setPassword(bool password) override;
    void setLines(TextLines lines) override;
    void setCueText(const std::string& cue) override;
    void setInputMethodEnabled(bool enabled) override;
    void setFont(const Font& font, AlphaColor color) override;
    void setKeyboardFocus(bool focused) override;

private:
    void create();
    // The window of an on-demand entry, made when first shown, with the entry's text.
    void createOnDemand();
    void destroy();
    void recreate();
    DWORD style() const;
    void applyFont(float scale);
    void centreLine(RECT& client);
    void paintBands();
    bool isInBands(POINT screen) const;
    void showNeededScrollBars();
    // Shows or hides one bar (SB_VERT, SB_HORZ) as the text's overflow asks; true when it changed.
    bool showBarIfNeeded(int bar);
    LRESULT colorMessage(HWND parent, UINT message, WPARAM wParam, LPARAM lParam);
    void applyState();
    LRESULT editMessage(UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT frameMessage(UINT message, WPARAM wParam, LPARAM lParam);
    bool routeKey(UINT message, WPARAM wParam);
    void keyboardArrived(HWND from);
    void keyboardLeft(HWND to);
    static LRESULT CALLBACK editProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR id,
                                     DWORD_PTR self) noexcept;
    static LRESULT CALLBACK parentProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR id,
                                       DWORD_PTR self) noexcept;

    Form& m_form;       // not owned; outlives the entry's view
    TextEntry& m_entry; // not owned; owns this view
    HWND m_parent = nullptr; // the form's window, not owned; null once it is gone
    HWND m_edit = nullptr;   // ours; null once destroyed (also when the parent took it along)
    bool m_subclassed = false; // the parent's messages come through parentProc
    bool m_onDemand = false;   // no window until the entry is first shown
    Win::UniqueGdiObject m_fontHandle;
    float m_fontScale = 0; // the scale m_fontHandle was made for; 0: none made yet
    int m_lineHeight = 0;  // pixels, of m_fontHandle's line; 0: none made yet
    int m_bandAbove = 0;   // pixels between the border and the single line's client area
    int m_bandBelow = 0;
    bool m_showingBars = false; // within showNeededScrollBars

    // The state the model handed over, for a new window when the styles change.
    TextLines m_lines = TextLines::Single;
    bool m_password = false;
    bool m_readOnly = false;
    int m_maxLength = 0;
    std::wstring m_cue;
    bool m_inputMethod = true;
    Font m_font;
    AlphaColor m_textColor = 0;
    NativePlacement m_placement;
};

} // namespace kit::win32
