// The manager's host for the Workshop submission window.
#include "ManagerHostWin.h"

namespace Lumivo {

void ManagerHostWin::SubmitToWorkshop(const std::string&) {}

} // namespace Lumivo
