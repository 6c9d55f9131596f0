// The Workshop submission window's host on Windows: temporary files from the system and the
// submit helper started through the shell.
#pragma once

#include "workshop/FrmSubmitWS.h"

namespace Lumivo {

class SubmitHostWin final : public SubmitHost {
public:
    std::string NewTempFileName() override;
    void StartProgram(const std::string& program, const std::string& parameters) override;
};

} // namespace Lumivo
