// The program's maker of form windows: the text services they paint with, the window classes
// they are made from and the hidden owner that keeps forms off the task bar.
#pragma once

#include <windows.h>
// Everything below needs the declarations of windows.h.
#include "base/win/UniqueHandle.h"
#include "kit/ui/InputSettings.h"
#include "kit/ui/WindowBackend.h"

#include <string>

namespace kit {
class GlyphSource;
class TextMetrics;
} // namespace kit

namespace kit::win32 {

// One per program, made on the main thread before its first form and outliving its forms. It
// makes the process aware of each monitor's DPI (version 2) unless a manifest already did.
class FormWindowFactory final : public WindowFactory {
public:
    // metrics and glyphs are not owned; glyphs may be null (text is laid out, not drawn).
    FormWindowFactory(const TextMetrics& metrics, const GlyphSource* glyphs);
    FormWindowFactory(const FormWindowFactory&) = delete;
    FormWindowFactory& operator=(const FormWindowFactory&) = delete;

    std::unique_ptr<WindowBackend> createWindow(Form& form) override;

    const TextMetrics& textMetrics() const override { return m_metrics; }
    const GlyphSource* glyphs() const { return m_glyphs; }
    // The hidden window that owns the forms kept off the task bar.
    HWND hiddenOwner() const { return m_hiddenOwner.get(); }
    // Registers the form window class of that name once; false (logged) when it cannot.
    bool registerClass(const std::wstring& name);

private:
    const TextMetrics& m_metrics;
    const GlyphSource* m_glyphs; // may be null
    Win::UniqueWindow m_hiddenOwner;
};

// The system's double-click time and rectangle, the rectangle in dips at the system's DPI.
InputSettings systemInputSettings();

} // namespace kit::win32
