// The theme's preview picture, made by the renderer from its own frame: "makePreview" is sent, the
// renderer writes preview.jpg into the project, and the designer waits for a new, complete file
// without holding up the main thread (a timer looks every kPollMs), then scales it into
// preview_thumb.jpg. No new picture within the time-out is a failure the caller reports; the
// pictures from before are then left as they were.
#pragma once

#include "designer/EffectServices.h"
#include "kit/time/Timer.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace Tessary {

// What a look at a file tells: it is new once its stamp differs from the one before the request,
// and complete once the stamp held still between two looks.
struct FileStamp {
    std::optional<std::uint64_t> size;
    std::optional<std::int64_t> written;
    bool exists() const { return size.has_value(); }
    bool operator==(const FileStamp&) const = default;
};
FileStamp StampOf(const std::string& file);

enum class PreviewResult { Made, NoFrame, NoThumbnail };

class PreviewRefresh {
public:
    static constexpr std::int64_t kPollMs = 100;
    using Done = std::function<void(PreviewResult)>;

    PreviewRefresh(kit::TimerService& timers, EffectActions* actions) : m_timer(timers), m_actions(actions) {
        m_timer.setInterval(kPollMs);
        m_timer.onTimer = [this] { poll(); };
    }

    // Sends "makePreview" through send and calls done once, from the timer. Asked again while a
    // refresh runs, done waits for that one's picture.
    void start(const std::string& project, const std::function<void(std::string)>& send,
               std::int64_t timeoutMs, Done done);
    bool isRunning() const { return m_timer.isEnabled(); }

private:
    void poll();
    void finish(PreviewResult result);

    kit::Timer m_timer;
    EffectActions* m_actions; // not owned; none: a new complete picture is enough
    std::string m_preview;
    std::string m_project;
    FileStamp m_before;
    FileStamp m_last;
    std::int64_t m_waited = 0;
    std::int64_t m_timeout = 0;
    std::vector<Done> m_waiting;
};

} // namespace Tessary
