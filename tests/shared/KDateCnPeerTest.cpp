// Lunar dates and the cycle names of year, month and day against Debian's `lunar` program, a
// table-driven converter of the published calendar for 1900-01-31 to 2049-12-31. Native only (the
// peer is a Linux program); skipped when it is not installed (tools/setup installs it).
// Compared: every day of the years around leap months and around the months whose first day the
// mean-phase formulas miss, and the first day of every lunar month from 1900 to 2049.
#ifndef _WIN32

#include "shared/KDateCn.h"
#include "tests/shared/TempFolder.h"

#include <cstdio>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace KDateCn;

struct PeerAnswer {
    int y = 0, m = 0, d = 0; // solar date
    int lunarYear = 0, lunarMonth = 0, lunarDay = 0;
    bool leap = false;
    int yearCycle = -1, monthCycle = -1, dayCycle = -1; // 0 = 甲子, by the solar terms
};

bool PeerInstalled() {
    FILE* pipe = popen("command -v lunar 2>/dev/null", "r");
    if (!pipe)
        return false;
    char buffer[256] = {};
    const bool found = std::fgets(buffer, sizeof buffer, pipe) != nullptr;
    pclose(pipe);
    return found;
}

// "Solar : 2023.3.22.0", "Lunar : 2023.2Leap.1.Zi3", "(JiaZi Cycle)\t40.52.16.1" (1-based).
bool ParseBlockLine(const std::string& line, PeerAnswer& answer, int& cycleLines) {
    if (line.rfind("Solar : ", 0) == 0)
        return std::sscanf(line.c_str() + 8, "%d.%d.%d", &answer.y, &answer.m, &answer.d) == 3;
    if (line.rfind("Lunar : ", 0) == 0) {
        const char* text = line.c_str() + 8;
        answer.leap = line.find("Leap") != std::string::npos;
        const char* format = answer.leap ? "%d.%dLeap.%d" : "%d.%d.%d";
        return std::sscanf(text, format, &answer.lunarYear, &answer.lunarMonth, &answer.lunarDay) == 3;
    }
    const std::size_t cycle = line.find("(JiaZi Cycle)");
    if (cycle != std::string::npos && ++cycleLines == 2) { // the second is the solar-term (BaZi) one
        int year = 0, month = 0, day = 0;
        if (std::sscanf(line.c_str() + cycle + 13, "%d.%d.%d", &year, &month, &day) == 3) {
            answer.yearCycle = year - 1;
            answer.monthCycle = month - 1;
            answer.dayCycle = day - 1;
        }
    }
    return false;
}

// Runs one script of peer calls (one shell, not one per date) and returns the answers in order;
// a call the peer refuses gives no answer.
std::vector<PeerAnswer> AskPeer(const std::vector<std::string>& calls) {
    TempFolder folder;
    const std::string script = folder / "calls.sh";
    {
        std::ofstream out(script);
        out << "export LC_ALL=C\n";
        for (const std::string& call : calls)
            out << "lunar " << call << "\n";
    }
    std::vector<PeerAnswer> answers;
    FILE* pipe = popen(("sh '" + script + "' 2>&1").c_str(), "r");
    if (!pipe)
        return answers;
    std::string line;
    PeerAnswer current;
    int cycleLines = 0;
    bool open = false;
    auto close = [&] {
        if (open && current.y != 0 && current.lunarYear != 0)
            answers.push_back(current);
        current = PeerAnswer{};
        cycleLines = 0;
        open = false;
    };
    char buffer[512];
    while (std::fgets(buffer, sizeof buffer, pipe)) {
        line = buffer;
        while (!line.empty() && (line.back() == '\n' || line.back() == '\r'))
            line.pop_back();
        if (line.rfind("Lunar Version", 0) == 0) {
            close();
            open = true;
            continue;
        }
        ParseBlockLine(line, current, cycleLines);
    }
    close();
    pclose(pipe);
    return answers;
}

std::string Text(int y, int m, int d) {
    return std::to_string(y) + " " + std::to_string(m) + " " + std::to_string(d);
}

// Months the peer starts a day earlier than the formulas here and than an independent full-theory
// computation of the published calendar (the npm package lunar-javascript), which both put these
// new moons after midnight, Beijing time: the peer's own table departs there.
struct KnownPeerDay {
    int y, m, d;
};
constexpr KnownPeerDay kPeerOwnMonthStarts[] = {{1933, 7, 22}, {1954, 11, 26}, {1956, 12, 3}, {1978, 9, 2}};

bool IsPeerOwnMonthStart(const PeerAnswer& peer) {
    for (const KnownPeerDay& k : kPeerOwnMonthStarts) {
        if (k.y == peer.y && k.m == peer.m && k.d == peer.d)
            return true;
    }
    return false;
}

struct Tally {
    int compared = 0;
    int knownPeerDays = 0; // kPeerOwnMonthStarts met
    int termHours = 0;     // month cycle on the day of a month-opening term (see Compare)
    int peerXiaoHanStems = 0;
    std::vector<std::string> differences;

    void Compare(const PeerAnswer& peer, bool withCycles) {
        ++compared;
        int y = 0, m = 0, d = 0;
        bool leap = false;
        std::string why;
        if (!GetLunarFromDay(peer.y, peer.m, peer.d, y, m, d, leap)) {
            why = "no lunar date";
        } else if (y != peer.lunarYear || m != peer.lunarMonth || d != peer.lunarDay || leap != peer.leap) {
            if (IsPeerOwnMonthStart(peer)) {
                ++knownPeerDays;
                return;
            }
            why = "lunar " + std::to_string(y) + "/" + (leap ? "leap " : "") + std::to_string(m) + "/" +
                  std::to_string(d) + ", peer " + std::to_string(peer.lunarYear) + "/" +
                  (peer.leap ? "leap " : "") + std::to_string(peer.lunarMonth) + "/" +
                  std::to_string(peer.lunarDay);
        } else if (GetGanZhiFromDay(peer.y, peer.m, peer.d) != peer.dayCycle) {
            why = "day cycle";
        } else if (withCycles && GetGanZhiFromYear(peer.y, peer.m, peer.d) != peer.yearCycle) {
            why = "year cycle";
        } else if (withCycles && GetGanZhiFromMonth(peer.y, peer.m, peer.d, 0) != peer.monthCycle) {
            // The peer turns the month at the start of the term's day, GetGanZhiFromMonth at the
            // term's hour: the same month by the end of that day. On the day of 小寒 the peer
            // takes the stem of the year before (12 places back in the cycle; the next day it
            // agrees again).
            const std::string term = GetJieQiInAYearByDate(KDateTime::EncodeDate(peer.y, peer.m, peer.d));
            const int endOfDay = GetGanZhiFromMonth(peer.y, peer.m, peer.d, 24);
            if (!term.empty() && endOfDay == peer.monthCycle) {
                ++termHours;
                return;
            }
            if (term == "小寒" && (endOfDay - peer.monthCycle + 60) % 60 == 12) {
                ++peerXiaoHanStems;
                return;
            }
            why = "month cycle";
        }
        if (!why.empty())
            differences.push_back(Text(peer.y, peer.m, peer.d) + ": " + why);
    }

    void Report(const char* what) const {
        std::printf(
            "[peer] %s: %d compared, %zu differ; known: %d peer month starts, %d month cycles turning at "
            "the term's hour, %d peer stems on 小寒's day\n",
            what, compared, differences.size(), knownPeerDays, termHours, peerXiaoHanStems);
    }
};

class KDateCnPeer : public ::testing::Test {
protected:
    void SetUp() override {
        if (!PeerInstalled())
            GTEST_SKIP() << "Debian's lunar program is not installed (tools/setup installs it)";
    }
};

// Every day of years with leap months (1984 闰十, 2020 闰四, 2023 闰二, 2025 闰六, 2033 闰十一 into
// 2034) and of the years whose months the formulas start a day off (1914, 1916, 1920, 1924, 2018).
TEST_F(KDateCnPeer, EveryDayOfYearsAroundLeapMonths) {
    std::vector<std::string> calls;
    for (const int y : {1914, 1916, 1920, 1924, 1984, 2018, 2020, 2023, 2025, 2033, 2034}) {
        for (int m = 1; m <= 12; ++m) {
            for (int d = 1; d <= GetMonthDays(y, m); ++d)
                calls.push_back(Text(y, m, d));
        }
    }
    const std::vector<PeerAnswer> answers = AskPeer(calls);
    ASSERT_EQ(answers.size(), calls.size());
    Tally tally;
    for (const PeerAnswer& answer : answers)
        tally.Compare(answer, true);
    tally.Report("every day of 11 years");
    EXPECT_TRUE(tally.differences.empty())
        << tally.differences.size() << " differ, first " << tally.differences.front();
}

// The first day of every lunar month from 1900 to 2049, the leap months found from the peer's own
// month lengths (a month 1 longer than 31 days holds a leap month behind it).
TEST_F(KDateCnPeer, FirstDayOfEveryLunarMonth1900To2049) {
    std::vector<std::string> calls;
    for (int y = 1900; y <= 2049; ++y) {
        for (int m = 1; m <= 12; ++m)
            calls.push_back("-i " + Text(y, m, 1));
    }
    calls.push_back("-i " + Text(2050, 1, 1)); // refused: beyond the peer's range
    const std::vector<PeerAnswer> months = AskPeer(calls);
    ASSERT_EQ(months.size(), calls.size() - 1);

    std::vector<std::string> leapCalls;
    for (std::size_t i = 0; i + 1 < months.size(); ++i) {
        const double start = KDateTime::EncodeDate(months[i].y, months[i].m, months[i].d);
        const double next = KDateTime::EncodeDate(months[i + 1].y, months[i + 1].m, months[i + 1].d);
        if (next - start > 31)
            leapCalls.push_back("-i -l " + Text(months[i].lunarYear, months[i].lunarMonth, 1));
    }
    const std::vector<PeerAnswer> leapMonths = AskPeer(leapCalls);
    ASSERT_EQ(leapMonths.size(), leapCalls.size());
    EXPECT_EQ(leapMonths.size(), 55u); // the leap years of 1900-2048 per the published calendar

    Tally tally;
    for (const PeerAnswer& answer : months)
        tally.Compare(answer, false);
    std::map<int, int> peerLeap;
    for (const PeerAnswer& answer : leapMonths) {
        tally.Compare(answer, false);
        peerLeap[answer.lunarYear] = answer.lunarMonth;
    }
    for (int y = 1900; y <= 2048; ++y) {
        ++tally.compared;
        const int peer = peerLeap.count(y) ? peerLeap[y] : 0;
        if (GetLeapMonth(y) != peer)
            tally.differences.push_back("leap month of " + std::to_string(y));
    }
    tally.Report("first days of the lunar months 1900-2049 and the leap months");
    EXPECT_EQ(tally.knownPeerDays, 4);
    EXPECT_TRUE(tally.differences.empty())
        << tally.differences.size() << " differ, first " << tally.differences.front();
}

} // namespace

#endif
