// The engine's update check.
#include "FrmLMVMain.h"

namespace Lumivo {

void TfrmLMVMain::checkUpdate(bool) {}

} // namespace Lumivo
