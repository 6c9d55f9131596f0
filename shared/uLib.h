// The engine's helpers around the per-monitor theme table: copies of its records, command texts
// sent to the renderer and host windows of those records, and the conversion of foreign theme
// descriptors ("project.json", "theme.upup") into theme.json.
#pragma once

#include "shared/uCfg.h"

#include <memory>
#include <string>
#include <string_view>

namespace Gdiplus {
class Bitmap;
}

namespace uLib {

using uCfg::WindowId;

// --- Portable

// A copy of MonitorThemeArray[index]; an index below 0, above 7 or not below monitorCount gives
// record 0.
uCfg::TMonitorThemeData getMonitorThemeData(int index, int monitorCount);

// The window a background command goes to: the record's backgroundHandle when a background
// renderer plays ("video" or "web", or "qeu" over a "video" background); else 0.
WindowId BgCoreHandle(const uCfg::TMonitorThemeData& record);

// Equality after lower-casing A-Z in both.
bool eq(std::string_view a, std::string_view b);

// Turns a foreign descriptor of the theme folder into theme.json, or drops the descriptors a
// folder with a valid theme.json no longer needs. No descriptor larger than
// ThemeProject::kMaxDescriptorBytes is read.
void TransThemeJsonFile(std::string_view themeFolder);
// Both write theme.json beside the descriptor, then delete the descriptor; they return the
// theme's name, empty when the descriptor did not load (or is larger than
// ThemeProject::kMaxDescriptorBytes) or theme.json could not be written (the descriptor is kept
// then).
std::string TransProjectJson(std::string_view file);
std::string TransUPOJson(std::string_view file);

// --- Windows only (win/uLibWin.cpp). Senders go through the ordered background queue of
// Win::KSystem::SendCopyDataMsgByHWND_Thread; a zero window sends nothing.

// getMonitorThemeData with the number of monitors the system has now.
uCfg::TMonitorThemeData getMonitorThemeData(int index);

void SendCmdToCoreByHandle(WindowId window, std::string_view text);
void SendCmdToCore(int monitor, std::string_view text);
void SendCmdToAllCore(std::string_view text);
void SendCmdToBgCore(int monitor, std::string_view text);
void SendCmdToAllBgCore(std::string_view text);

// Sends "hide" to every host window and hides every renderer window, waiting at most a short
// time for each, so a suspended renderer or a hung host cannot stop the engine's exit.
void HideAllVarnet();
// Ends the process of every record's renderer window.
void CloseAllQuellon();

// Loads the file into bitmap when it exists (a missing file leaves bitmap as it is); errors are
// swallowed. GDI+ must be started.
void safeLoadBitmapFromFile(std::unique_ptr<Gdiplus::Bitmap>& bitmap, std::string_view path);

} // namespace uLib
