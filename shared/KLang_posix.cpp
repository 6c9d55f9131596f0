#include "shared/KLang.h"

#include <cstdlib>

namespace KLang {

// The locale named by LANG ("zh_CN.UTF-8"), without its code set and modifier.
std::string GetLangID() {
    const char* env = std::getenv("LANG");
    std::string locale = env ? env : "";
    locale = locale.substr(0, locale.find_first_of(".@"));
    const std::size_t underscore = locale.find('_');
    const std::string language = locale.substr(0, underscore);
    if (language.empty() || language == "C" || language == "POSIX")
        return "en";
    return underscore == std::string::npos ? language : language + "_" + locale.substr(underscore + 1);
}

// The native build stands in for an English system.
int SystemLocaleId() {
    return 1033;
}

} // namespace KLang
