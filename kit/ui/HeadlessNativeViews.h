// Views of native controls without a platform, for tests: they record what their control asks
// and play the user's part (typing, focus, Enter) or the browser's (pages, history, downloads)
// the way a platform view reports it.
#pragma once

#include "kit/ui/NativeHost.h"
#include "kit/ui/TextEntry.h"
#include "kit/ui/WebView.h"

#include <memory>
#include <string>
#include <vector>

namespace kit {

class HeadlessTextEntryView final : public TextEntryView {
public:
    explicit HeadlessTextEntryView(TextEntry& entry) : m_entry(entry) {}
    // Makes the view of entry and returns it; the entry owns it.
    static HeadlessTextEntryView& attach(TextEntry& entry) {
        auto view = std::make_unique<HeadlessTextEntryView>(entry);
        HeadlessTextEntryView& made = *view;
        entry.setView(std::move(view));
        return made;
    }

    // The user's part. Typing into a read-only entry changes nothing, as on a platform.
    void type(const std::string& newText) {
        if (readOnly)
            return;
        text = newText;
        m_entry.userEdited(newText);
    }
    void focusIn() {
        keyboardFocus = true;
        m_entry.viewFocusGained();
    }
    void focusOut() {
        keyboardFocus = false;
        m_entry.viewFocusLost();
    }
    void pressEnter() {
        if (!m_entry.wantsReturn())
            m_entry.editingEnded();
    }

    // What the control asked for.
    std::string text;
    TextSelection selected;
    bool readOnly = false;
    int maxLength = 0;
    bool password = false;
    TextLines lines = TextLines::Single;
    std::string cueText;
    bool inputMethod = true;
    Font font;
    AlphaColor fontColor = 0;
    bool keyboardFocus = false;
    std::vector<NativePlacement> placements;

    // TextEntryView.
    void place(const NativePlacement& placement) override { placements.push_back(placement); }
    void setText(const std::string& t) override { text = t; }
    TextSelection selection() const override { return selected; }
    void setSelection(TextSelection s) override { selected = s; }
    void setReadOnly(bool r) override { readOnly = r; }
    void setMaxLength(int m) override { maxLength = m; }
    void setPassword(bool p) override { password = p; }
    void setLines(TextLines l) override { lines = l; }
    void setCueText(const std::string& c) override { cueText = c; }
    void setInputMethodEnabled(bool e) override { inputMethod = e; }
    void setFont(const Font& f, AlphaColor c) override {
        font = f;
        fontColor = c;
    }
    void setKeyboardFocus(bool f) override { keyboardFocus = f; }

private:
    TextEntry& m_entry;
};

class HeadlessNativeHostView final : public NativeHostView {
public:
    // hostedLog collects every window taken in (0 for a release); it may outlive the view.
    explicit HeadlessNativeHostView(std::vector<NativeHandle>& hostedLog) : m_log(hostedLog) {}
    ~HeadlessNativeHostView() override {
        if (hosted)
            m_log.push_back(0);
    }

    NativeHandle hosted = 0;
    std::vector<NativePlacement> placements;

    void place(const NativePlacement& placement) override { placements.push_back(placement); }
    void setHosted(NativeHandle window) override {
        hosted = window;
        m_log.push_back(window);
    }

private:
    std::vector<NativeHandle>& m_log;
};

class HeadlessWebView final : public WebBrowserView {
public:
    explicit HeadlessWebView(WebView& control) : m_control(control) {}
    // Makes the view of control and returns it; the control owns it.
    static HeadlessWebView& attach(WebView& control) {
        auto view = std::make_unique<HeadlessWebView>(control);
        HeadlessWebView& made = *view;
        control.setView(std::move(view));
        return made;
    }

    // The browser's part. A handler may free the control, and with it this view.
    void startPage(const std::string& url) { m_control.viewPageStarted(url); }
    void finishPage(const std::string& url) { m_control.viewPageFinished(url); }
    void setHistory(bool canBack, bool canForward) { m_control.viewCommandState(canBack, canForward); }
    // True when the program cancelled the browser's own download.
    bool offerDownload(const std::string& url) { return m_control.viewBeforeFileDownload(url); }

    // What the control asked for.
    std::vector<std::string> navigated; // every address, in order
    int backCalls = 0;
    int forwardCalls = 0;
    int zoomPercent = 100;
    bool caching = true;
    std::vector<NativePlacement> placements;

    // WebBrowserView.
    void place(const NativePlacement& placement) override { placements.push_back(placement); }
    void navigate(const std::string& url) override { navigated.push_back(url); }
    void goBack() override { ++backCalls; }
    void goForward() override { ++forwardCalls; }
    void setZoomPercent(int percent) override { zoomPercent = percent; }
    void setCaching(bool on) override { caching = on; }

private:
    WebView& m_control;
};

} // namespace kit
