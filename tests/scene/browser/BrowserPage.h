// A page opened in the machine's headless chromium (natively: the browser runs on Linux): its
// picture at a window size, and its elements' boxes as the browser laid them out. Each run has a
// deadline and a profile of its own in a temporary folder, and leaves no process behind.
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace browsertest {

// An element of the page that has an id, as the browser shows it once the page has loaded.
struct ElementBox {
    std::string id = {};
    double left = 0; // CSS pixels from the page's top left
    double top = 0;
    double width = 0;
    double height = 0;
    std::string text = {};            // its text content
    std::string color = {};           // computed, as the browser writes it: "rgba(255, 0, 0, 0.5)"
    std::string backgroundImage = {}; // computed: "none", or the picture's full address
    // Whether the background picture loaded; nothing without one.
    std::optional<bool> backgroundLoaded = {};
};

struct WindowSize {
    int width = 0;
    int height = 0;
};

// A run takes about a second; its deadline leaves room for a busy machine, and for every run of
// the test program within its entry's timeout.
class BrowserPage {
public:
    // The browser program on the PATH ("chromium"), or nothing when none is installed.
    static std::optional<std::string> FindChromium();

    BrowserPage(std::string program, std::string pageFile,
                std::chrono::milliseconds deadline = std::chrono::seconds(30));

    // Saves the page's picture as the browser draws it in a window of that size. The reason
    // when it could not; nothing when the picture is there.
    std::optional<std::string> screenshot(WindowSize window, const std::string& pngFile) const;

    // Every element of the page that has an id, in document order, laid out in a window of that
    // size; the reason in `error` when the browser did not answer.
    std::optional<std::vector<ElementBox>> layout(WindowSize window, std::string& error) const;

private:
    std::string m_program;
    std::string m_pageFile; // absolute
    std::chrono::milliseconds m_deadline;
};

} // namespace browsertest
