#include "tests/scene/browser/BrowserPage.h"

#include "tests/scene/browser/DeadlineProcess.h"

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <sstream>
#include <system_error>
#include <unistd.h>

namespace browsertest {

namespace {

namespace fs = std::filesystem;

// Written into the page by the probe once it has measured: its elements' boxes as JSON, percent-
// encoded so that the dumped DOM carries it unchanged.
constexpr std::string_view kLayoutAttribute = "data-lumivo-layout=\"";

// Runs on load, when the page's layout and pictures are done (a style's pictures hold the load
// event back): measures every element that has an id and writes the result on the body, all
// before the load event ends, so the dumped document has it. A picture the page loaded is in the
// memory cache, where a new image of its address finds it at once.
constexpr std::string_view kProbe = R"js(<script>
window.addEventListener('load', () => {
  const boxes = [];
  for (const e of document.querySelectorAll('body [id]')) {
    const r = e.getBoundingClientRect();
    const s = getComputedStyle(e);
    const box = { id: e.id, left: r.left, top: r.top, width: r.width, height: r.height,
                  text: e.textContent, color: s.color, backgroundImage: s.backgroundImage };
    const url = /^url\("(.*)"\)$/.exec(s.backgroundImage);
    if (url) {
      const picture = new Image();
      picture.src = url[1];
      box.backgroundLoaded = picture.complete && picture.naturalWidth > 0;
    }
    boxes.push(box);
  }
  document.body.setAttribute('data-lumivo-layout', encodeURIComponent(JSON.stringify(boxes)));
});
</script>
)js";

// A folder of its own for one browser run (its profile, its home, its error output), removed
// with everything in it when the run is over.
class ScratchFolder {
public:
    ScratchFolder() {
        std::string pattern = (fs::temp_directory_path() / "lumivo-chromium-XXXXXX").string();
        if (mkdtemp(pattern.data()))
            m_path = pattern;
    }
    ~ScratchFolder() {
        std::error_code ec;
        if (!m_path.empty())
            fs::remove_all(m_path, ec);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    bool made() const { return !m_path.empty(); }
    std::string operator/(const std::string& name) const { return (m_path / name).string(); }

private:
    fs::path m_path;
};

std::string FileUrl(const std::string& path) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string url = "file://";
    for (const char c : path) {
        const auto byte = static_cast<unsigned char>(c);
        if (std::isalnum(byte) || std::string_view("/-._~").find(c) != std::string_view::npos) {
            url += c;
        } else {
            url += '%';
            url += kHex[byte >> 4];
            url += kHex[byte & 15];
        }
    }
    return url;
}

std::string PercentDecoded(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 2 < text.size()) {
            out += static_cast<char>(std::stoi(std::string(text.substr(i + 1, 2)), nullptr, 16));
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The page's text with the probe in it, and a base address that keeps the page's own relative
// links (its style, script and pictures) pointing beside the page.
std::optional<std::string> ProbedPage(const std::string& pageFile) {
    std::string page = ReadFile(pageFile);
    const std::size_t head = page.find("<head>");
    const std::size_t bodyEnd = page.rfind("</body>");
    if (head == std::string::npos || bodyEnd == std::string::npos)
        return std::nullopt;
    page.insert(bodyEnd, kProbe);
    const std::string folder = fs::path(pageFile).parent_path().string() + "/";
    page.insert(head + 6, "<base href=\"" + FileUrl(folder) + "\">");
    return page;
}

// The options of every run: no first-run pages, no network of its own, no sandbox (the tests run
// as root on CI, where chromium's sandbox refuses to start; the page is our own).
std::vector<std::string> BrowserArguments(const std::string& program, const ScratchFolder& scratch,
                                          WindowSize window) {
    return {program,
            "--headless",
            "--no-sandbox",
            "--disable-gpu",
            "--hide-scrollbars",
            "--no-first-run",
            "--no-default-browser-check",
            "--disable-extensions",
            "--disable-background-networking",
            "--disable-component-update",
            "--disable-sync",
            "--mute-audio",
            "--force-device-scale-factor=1",
            "--user-data-dir=" + scratch / "profile",
            "--window-size=" + std::to_string(window.width) + "," + std::to_string(window.height)};
}

std::string Explain(const ProcessRun& run, const ScratchFolder& scratch) {
    if (!run.started)
        return "chromium did not start: " + run.failure;
    std::string errors = ReadFile(scratch / "stderr.txt");
    if (errors.size() > 2000)
        errors = "..." + errors.substr(errors.size() - 2000);
    return std::string(run.timedOut ? "chromium did not finish before its deadline"
                                    : "chromium ended with code " + std::to_string(run.exitCode)) +
           "; its errors:\n" + errors;
}

std::optional<std::vector<ElementBox>> ParseBoxes(const std::string& dom) {
    const std::size_t start = dom.find(kLayoutAttribute);
    if (start == std::string::npos)
        return std::nullopt;
    const std::size_t from = start + kLayoutAttribute.size();
    const std::size_t end = dom.find('"', from);
    if (end == std::string::npos)
        return std::nullopt;
    const nlohmann::json boxes =
        nlohmann::json::parse(PercentDecoded(dom.substr(from, end - from)), nullptr, false);
    if (!boxes.is_array())
        return std::nullopt;
    std::vector<ElementBox> out;
    for (const nlohmann::json& box : boxes) {
        ElementBox element{.id = box.value("id", ""),
                           .left = box.value("left", 0.0),
                           .top = box.value("top", 0.0),
                           .width = box.value("width", 0.0),
                           .height = box.value("height", 0.0),
                           .text = box.value("text", ""),
                           .color = box.value("color", ""),
                           .backgroundImage = box.value("backgroundImage", "")};
        if (box.contains("backgroundLoaded"))
            element.backgroundLoaded = box["backgroundLoaded"].get<bool>();
        out.push_back(std::move(element));
    }
    return out;
}

} // namespace

std::optional<std::string> BrowserPage::FindChromium() {
    const char* path = std::getenv("PATH");
    std::stringstream folders(path ? path : "");
    for (std::string folder; std::getline(folders, folder, ':');) {
        const std::string program = folder + "/chromium";
        if (!folder.empty() && access(program.c_str(), X_OK) == 0)
            return program;
    }
    return std::nullopt;
}

BrowserPage::BrowserPage(std::string program, std::string pageFile, std::chrono::milliseconds deadline)
    : m_program(std::move(program)), m_pageFile(fs::absolute(pageFile).string()), m_deadline(deadline) {}

std::optional<std::string> BrowserPage::screenshot(WindowSize window, const std::string& pngFile) const {
    ScratchFolder scratch;
    if (!scratch.made())
        return "no temporary folder for the browser";
    const std::string target = fs::absolute(pngFile).string();
    std::error_code ec;
    fs::remove(target, ec);
    std::vector<std::string> args = BrowserArguments(m_program, scratch, window);
    args.push_back("--screenshot=" + target);
    args.push_back(FileUrl(m_pageFile));
    const ProcessRun run = RunWithDeadline(args, scratch / "home", scratch / "stderr.txt", m_deadline);
    if (run.exitCode != 0 || !fs::exists(target) || fs::file_size(target, ec) == 0)
        return Explain(run, scratch);
    return std::nullopt;
}

std::optional<std::vector<ElementBox>> BrowserPage::layout(WindowSize window, std::string& error) const {
    ScratchFolder scratch;
    const std::optional<std::string> probed = ProbedPage(m_pageFile);
    if (!scratch.made() || !probed) {
        error = "no temporary folder for the browser, or the page has no head and body";
        return std::nullopt;
    }
    const std::string probeFile = scratch / "probe.html";
    std::ofstream(probeFile, std::ios::binary) << *probed;
    std::vector<std::string> args = BrowserArguments(m_program, scratch, window);
    args.push_back("--dump-dom");
    args.push_back(FileUrl(probeFile));
    const ProcessRun run = RunWithDeadline(args, scratch / "home", scratch / "stderr.txt", m_deadline);
    if (run.exitCode != 0) {
        error = Explain(run, scratch);
        return std::nullopt;
    }
    std::optional<std::vector<ElementBox>> boxes = ParseBoxes(run.output);
    if (!boxes)
        error = "the page's layout was not in the browser's document:\n" + run.output.substr(0, 2000);
    return boxes;
}

} // namespace browsertest
