// A text entry: the text, selection and options of an edit box or memo, shown and typed into
// through a platform view (a native edit window), or headless in tests.
#pragma once

#include "kit/base/Color.h"
#include "kit/gfx/Text.h"
#include "kit/ui/NativeControl.h"
#include "kit/ui/Notify.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace kit {

// Positions count UTF-16 code units, as the platform's edit windows and the stored texts do.
struct TextSelection {
    int start = 0;
    int length = 0;
    friend bool operator==(const TextSelection&, const TextSelection&) = default;
};

// Single: one line, Enter ends the editing and goes on to the form. Multi: lines, scrolled
// sideways. MultiWrapped: lines wrapped at the width.
enum class TextLines : std::uint8_t { Single, Multi, MultiWrapped };

class TextEntry;

// The platform's side. The model tells it every change; the view reports the user's edits, focus
// and Enter back through the TextEntry's "from the view" members.
class TextEntryView : public NativeView {
public:
    virtual void setText(const std::string& text) = 0;
    virtual TextSelection selection() const = 0;
    virtual void setSelection(TextSelection selection) = 0;
    virtual void setReadOnly(bool readOnly) = 0;
    virtual void setMaxLength(int maxLength) = 0; // 0: no limit
    virtual void setPassword(bool password) = 0;
    virtual void setLines(TextLines lines) = 0;
    virtual void setCueText(const std::string& cue) = 0;
    virtual void setInputMethodEnabled(bool enabled) = 0;
    // The font's size is in dips; a colour of 0 leaves the platform's text colour.
    virtual void setFont(const Font& font, AlphaColor color) = 0;
    // Take the keyboard, or hand it back to the form's window.
    virtual void setKeyboardFocus(bool focused) = 0;
};

// Main thread only. Text is UTF-8. Events, in the platform's naming: onChangeTracking on every
// change of the text by the user; onChange when the user ends an edit that changed the text
// (focus lost, or Enter on a single line), once per such edit.
class TextEntry : public NativeControl {
public:
    // Between the border and the text, in the platform's view and where the entry paints itself,
    // so that the text stays put when the view takes over.
    static constexpr float kTextMargin = 4;
    // From the entry's edge to its text: the platform edit's sunken border (2 pixels) and the
    // pixel it keeps inside it, then the margin. Fields of other kinds put their text there too.
    static constexpr float kTextInset = 3 + kTextMargin;

    TextEntry();
    ~TextEntry() override;

    const std::string& text() const { return m_text; }
    // With Notify::Yes raises onChangeTracking then onChange; either way the text counts as
    // committed, so leaving the entry raises nothing for it.
    void setText(std::string_view text, Notify notify = Notify::Yes);
    TextSelection selection() const;
    void setSelection(TextSelection selection);
    void selectAll();

    bool isReadOnly() const { return m_readOnly; }
    void setReadOnly(bool readOnly);
    // The most the user can type, in UTF-16 code units; 0 is no limit. Text set by code is kept whole.
    int maxLength() const { return m_maxLength; }
    void setMaxLength(int maxLength);
    bool isPassword() const { return m_password; }
    void setPassword(bool password);
    TextLines lines() const { return m_lines; }
    void setLines(TextLines lines);
    // A multi-line entry takes Enter as a new line (the default) rather than leaving it to the
    // form's default control; off, Enter ends the edit and goes on to the form as on a single
    // line. A single line never wants it, whatever is set.
    bool wantsReturn() const { return m_lines != TextLines::Single && m_wantsReturn; }
    void setWantsReturn(bool wants) { m_wantsReturn = wants; }
    // Shown greyed while the text is empty.
    const std::string& cueText() const { return m_cueText; }
    void setCueText(std::string_view cue);
    // Off for number entry: keys type digits whatever input mode the user chose.
    bool isInputMethodEnabled() const { return m_inputMethod; }
    void setInputMethodEnabled(bool enabled);
    // What the view draws the text with; a colour of 0 (the default) is the platform's.
    const Font& font() const { return m_font; }
    void setFont(const Font& font);
    AlphaColor fontColor() const { return m_fontColor; }
    void setFontColor(AlphaColor color);

    // On demand, the view shows only while the entry has the focus (a left press gives it); the
    // rest of the time the entry paints its frame and text itself. For forms of many entries, as
    // property lists: a platform window costs milliseconds to make and to show or hide.
    bool isViewOnDemand() const { return m_viewOnDemand; }
    void setViewOnDemand(bool onDemand);

    // The view; setting one hands it the whole state. The control owns it.
    TextEntryView* view() const { return m_view.get(); }
    void setView(std::unique_ptr<TextEntryView> view);

    // From the view.
    void userEdited(std::string_view text);
    void editingEnded();
    void viewFocusGained();
    void viewFocusLost();

    Handler onChange;
    Handler onChangeTracking;

protected:
    virtual void change();
    virtual void changeTracking();
    void focusGained() override;
    void focusLost() override;
    void keyDown(KeyEvent& e) override;
    void mouseDown(MouseEvent& e) override;
    // The frame and the text, while an on-demand entry's view is hidden.
    void paint(Canvas& canvas) override;
    NativeView* nativeView() const override { return m_view.get(); }
    bool isViewWanted() const override { return !m_viewOnDemand || isFocused(); }

private:
    std::string m_text;
    std::string m_committed; // the text as the last ended edit (or code) left it
    TextSelection m_selection;
    bool m_readOnly = false;
    int m_maxLength = 0;
    bool m_password = false;
    TextLines m_lines = TextLines::Single;
    bool m_wantsReturn = true;
    std::string m_cueText;
    bool m_inputMethod = true;
    bool m_viewOnDemand = false;
    Font m_font;
    AlphaColor m_fontColor = 0;
    std::unique_ptr<TextEntryView> m_view;
};

} // namespace kit
