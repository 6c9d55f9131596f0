// The drive source: the space of one drive letter, or of all fixed drives together ("all"),
// with its single and list setting pages.
#pragma once

#include "scene/sources/SysProbes.h"
#include "scene/sources/uKdDataSource.h"

#include <string>
#include <string_view>
#include <vector>

namespace uKdDrive {

using uKdDataSource::TkdDataSource;

// Main thread only. Labels: Letter, Path, Label, Type; Total, Used, Free (size texts), TotalM,
// UsedM, FreeM (megabytes), TotalG..FreeG, TotalT..FreeT (one decimal), Percent, Tenth,
// FreePercent, FreeTenth. A drive that cannot be read (no medium) gives zeros.
class TkdDrive : public TkdDataSource {
public:
    static constexpr int kAllDrives = -1; // DriveType of "all"

    TkdDrive(scene::SceneRuntime& runtime, kit::meta::Object* owner);
    ~TkdDrive() override;

    static const kit::meta::ClassInfo& staticClass() noexcept;
    const kit::meta::ClassInfo& classInfo() const noexcept override { return staticClass(); }

    // A drive letter ("C"), or "all" in any case for all fixed drives. A different value is
    // stored and published at once.
    const std::string& Letter() const { return FLetter; }
    void SetLetter(std::string_view value);
    bool IsAll() const;
    // The platform's drive type of the letter (SysProbes::TDriveType), kAllDrives for "all".
    int DriveType() const { return FDriveType; }

    void UpdateLabels() override;
    // "Letter" besides the inherited keys; then the store is saved.
    void SaveConfig() override;
    // The page of this source (true) or of every drive source (false).
    std::unique_ptr<uKdDataSource::TFmSettingPageBase> InitSettingPage(bool isShowSetting) override;
    // "Open": the drive's root folder, or the Computer folder for "all".
    bool Cmd(std::string_view aCmd) override;
    using TkdDataSource::Cmd;

private:
    struct TFigures {
        double totalMB = 0;
        double usedMB = 0;
        double freeMB = 0;
    };
    TFigures AllFixedDrives();
    TFigures OneDrive(char letter);
    void PublishFigures(const TFigures& figures);

    const SysProbes::TSystemServices& m_system;
    std::string FLetter = "C";
    int FDriveType = 0;
};

// Every live drive source, in the order they were made.
const std::vector<TkdDrive*>& AllDrives();

} // namespace uKdDrive
