#include <windows.h>
// Everything below needs the declarations of windows.h.
#include "KLang.h"
#include "KUtils.h"
#include "KZip.h"

namespace KZip {

std::string CommonUnPack(std::string_view destFolder, std::string_view zipFile, std::string_view probeName,
                         std::string_view confirmText, bool confirmOverwrite, bool showError) {
    const auto ask = [](std::string_view question) { return KUtils::ShowMsg(question, 2) == IDOK; };
    UnPackOutcome outcome = UnPackPackage(destFolder, zipFile, probeName, confirmText, confirmOverwrite, ask);
    if (outcome.failed && showError)
        KUtils::ShowMsg(KLang::lang(kUnPackFailedText), 0);
    return std::move(outcome.result);
}

} // namespace KZip
