// The engine's preferences and about windows.
#include "FrmLMVMain.h"

namespace Lumivo {

void TfrmLMVMain::openPreferences() {}

void TfrmLMVMain::openAbout() {}

} // namespace Lumivo
