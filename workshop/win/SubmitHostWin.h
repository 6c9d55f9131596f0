// The Workshop submission windows' host on Windows: temporary files from the system, the submit
// helper and the folder's window started through the shell.
#pragma once

#include "workshop/SubmitForm.h"

namespace Lumivo {

class SubmitHostWin final : public SubmitHost {
public:
    std::string NewTempFileName() override;
    void StartProgram(const std::string& program, const std::string& parameters) override;
    void OpenFolder(const std::string& folder) override;
};

} // namespace Lumivo
