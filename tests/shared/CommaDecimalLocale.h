// Switches the process to a locale whose decimal separator is a comma, for tests of number
// texts: both the C library's locale (printf, strtod) and the C++ global locale (streams).
// Both are restored when the guard ends.
#pragma once

#include <clocale>
#include <cstdio>
#include <locale>
#include <string>

class CommaDecimalLocale {
public:
    CommaDecimalLocale() : m_savedCpp(std::locale::global(std::locale(std::locale::classic(), new CommaPoint))) {
        if (const char* current = std::setlocale(LC_ALL, nullptr))
            m_savedC = current;
        // glibc spells it one way, the Windows C runtime others.
        for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "de_DE", "German_Germany.1252", "German", "de-DE"}) {
            if (std::setlocale(LC_ALL, name) && PrintsAComma()) {
                m_cName = name;
                return;
            }
        }
        std::setlocale(LC_ALL, m_savedC.c_str());
    }
    ~CommaDecimalLocale() {
        std::setlocale(LC_ALL, m_savedC.c_str());
        std::locale::global(m_savedCpp);
    }
    CommaDecimalLocale(const CommaDecimalLocale&) = delete;
    CommaDecimalLocale& operator=(const CommaDecimalLocale&) = delete;

    // The C library's locale name that took, or "" when the machine has none with a comma.
    const std::string& cName() const { return m_cName; }

private:
    struct CommaPoint : std::numpunct<char> {
        char do_decimal_point() const override { return ','; }
    };

    static bool PrintsAComma() {
        char text[16] = {};
        std::snprintf(text, sizeof text, "%.1f", 1.5);
        return std::string(text) == "1,5";
    }

    std::locale m_savedCpp;
    std::string m_savedC = "C";
    std::string m_cName;
};
