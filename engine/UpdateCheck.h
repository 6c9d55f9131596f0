// The update check's requests and its decision: the update server's files on the regional site,
// the reply "address=version" read against the running program's version.
#pragma once

#include <string>
#include <string_view>

namespace UpdateCheck {

inline constexpr std::string_view kVersionFile = "/update/lmv_update.txt";
inline constexpr std::string_view kLogFile = "/update/lmv_update_log.txt";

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

} // namespace UpdateCheck
