// The about window: the logo, the program's name and version, the home page address (a click
// opens it in the browser) and the credits. Portable, on the kit; the version and the browser
// come from an AboutHost.
#pragma once

#include "kit/ui/Form.h"

#include <functional>
#include <memory>
#include <string>

namespace uKdSimpleImage {
class TKdSimpleImage;
} // namespace uKdSimpleImage

namespace Lumivo {

// Main thread.
class AboutHost {
public:
    virtual ~AboutHost() = default;
    // The running program's version text.
    virtual std::string AppVersion() = 0;
    // Opens the address in the user's browser.
    virtual void OpenURL(const std::string& address) = 0;
};

class TFrmAboutFmx {
public:
    // The host outlives the form.
    TFrmAboutFmx(kit::FormServices& services, AboutHost& host);
    ~TFrmAboutFmx();
    TFrmAboutFmx(const TFrmAboutFmx&) = delete;
    TFrmAboutFmx& operator=(const TFrmAboutFmx&) = delete;

    kit::Form& form() { return *m_form; }
    // Translates the caption, the name and the credits.
    void RefreshLang();
    // The address's click: opens the home page.
    void lbURLClick();

    // After the window closed; the handler may free the form only later (a post).
    std::function<void(TFrmAboutFmx&)> onClosed;

private:
    struct Impl;
    std::unique_ptr<kit::Form> m_form;
    std::unique_ptr<Impl> m_impl;
};

} // namespace Lumivo
