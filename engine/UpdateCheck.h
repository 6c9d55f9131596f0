// The update check's requests and its decision: the update server's files on the regional site,
// the reply "address=version" read against the running program's version.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace UpdateCheck {

inline constexpr std::string_view kVersionFile = "/update/lmv_update.txt";
inline constexpr std::string_view kLogFile = "/update/lmv_update_log.txt";

// The most each file may hold: the version file is one line, the change log a few pages of text.
// A longer reply fails the check rather than filling memory and the window.
inline constexpr std::size_t kMaxVersionBytes = 16 * 1024;
inline constexpr std::size_t kMaxLogBytes = 256 * 1024;

// A moment of the local clock.
struct LocalTime {
    int year = 0, month = 0, day = 0;
    int hour = 0, minute = 0, second = 0, millisecond = 0;
};

// "yyyymmddhhnnsszzz": 17 digits, each field zero-padded.
std::string TimeStamp(const LocalTime& time);

// site + file + "?t=" + the time stamp; the stamp keeps caches from answering.
std::string FileUrl(std::string_view site, std::string_view file, const LocalTime& time);

enum class Outcome { NewVersion, NoNewVersion, Failed };

struct Decision {
    Outcome outcome = Outcome::Failed;
    std::string downloadPage; // with NewVersion: what "Update Now!" opens
};

// The reply of the version file against the running version (a file version "2.0.0.1").
// An empty reply is no answer: Failed. A reply without "=" offers nothing. Otherwise the address
// is the text before the first "=" (lower-cased) and the version the text after it up to the
// next "=". A version that is no number fails; a running version of 100 or less (its digits
// joined) never takes an offer; "newer" compares major, minor and release as numbers. The
// download page is the address when it names http:// or https://, else the site's root page.
Decision Decide(std::string_view reply, std::string_view runningVersion, std::string_view site);

// The decoded change log as its window shows it: ill-formed UTF-8 becomes U+FFFD, control
// characters other than tab, CR and LF go, and the spacing modifier letters (U+02B0-U+02FF)
// become their ASCII look-alikes or U+FFFD. Wine's text shaping under the edit control reads out
// of bounds on many of those after a glyph without mark anchors (Windows-1252's 0x98, "˜", at a
// line's start ends the program), and which of them depends on the font. Lines longer than 1000
// characters are broken (after a blank where there is one), since the edit control's wrapping
// of one long line holds the main thread for long.
std::string ShownLog(std::string_view log);

} // namespace UpdateCheck
