/*
 * Publishes the space of one drive, or the summed space of all fixed drives, as labels on each
 * refresh. UpdateLabels picks AllFixedDrives or OneDrive, which set the naming labels and
 * FDriveType and return megabyte figures, and PublishFigures turns those figures into size,
 * percent and tenth labels. Every drive source registers itself in a shared list for its lifetime,
 * which AllDrives exposes. The "Open" command opens the drive's root, or Explorer with a fixed
 * folder argument for "all".
 */
#include "scene/sources/uKdDrive.h"

#include "scene/sources/DateTimeFormat.h"
#include "scene/sources/FmSettingPageDrive.h"

#include "shared/KConfigIni.h"
#include "shared/kStrings.h"

#include "kit/base/Rounding.h"
#include "kit/meta/Declare.h"

#include <algorithm>
#include <cctype>

namespace uKdDrive {

namespace {

constexpr std::string_view kComputerFolder = "::{20D04FE0-3AEA-1069-A2D8-08002B30309D}";
constexpr int kShowNormal = 1;

// Filled by the constructor and emptied by the destructor, so it holds exactly the live sources in
// creation order.
std::vector<TkdDrive*>& Instances() {
    static std::vector<TkdDrive*> instances;
    return instances;
}

std::string OneDecimal(double value) {
    return kStrings::kfloattostr(static_cast<float>(value), "0", false);
}

int Nearest(double value) {
    return static_cast<int>(kit::roundHalfEven(value));
}

// The upper-case letter of a letter text; 0 when it does not start with one.
char DriveLetterOf(std::string_view letter) {
    const std::string trimmed = kStrings::Trim(letter);
    // Only the first character counts after trimming: " d: " gives 'D', while "" or "1x" give 0,
    // which OneDrive treats as a drive that cannot be read.
    if (trimmed.empty() || !std::isalpha(static_cast<unsigned char>(trimmed[0])))
        return 0;
    return static_cast<char>(std::toupper(static_cast<unsigned char>(trimmed[0])));
}

} // namespace

const std::vector<TkdDrive*>& AllDrives() {
    return Instances();
}

TkdDrive::TkdDrive(scene::SceneRuntime& runtime, kit::meta::Object* owner)
    : TkdDataSource(runtime, owner), m_system(SysProbes::SystemOf(runtime)) {
    SetSettingPageTitle("Drive");
    Instances().push_back(this);
}

TkdDrive::~TkdDrive() {
    std::erase(Instances(), this);
}

const kit::meta::ClassInfo& TkdDrive::staticClass() noexcept {
    using namespace kit::meta;
    static constexpr PropInfo props[] = {
        prop<&TkdDrive::Letter, &TkdDrive::SetLetter>("Letter"),
        prop<&TkdDrive::DriveType>("DriveType"),
    };
    static_assert(validTable(props));
    static constexpr ClassInfo info{"TkdDrive", &TkdDataSource::staticClass, props};
    return info;
}

void TkdDrive::SetLetter(std::string_view value) {
    // Compared exactly, so a change of case alone still stores the value and refreshes.
    if (FLetter == value)
        return;
    FLetter = value;
    Refresh();
}

bool TkdDrive::IsAll() const {
    return kStrings::eq(FLetter, "all");
}

TkdDrive::TFigures TkdDrive::AllFixedDrives() {
    TFigures sum;
    // Letters A and B are never summed, and a fixed drive whose size cannot be read adds nothing
    // rather than failing the total.
    for (char letter = 'C'; letter <= 'Z'; ++letter) {
        if (m_system.probes.DriveType(letter) != SysProbes::TDriveType::Fixed)
            continue;
        if (const auto disk = m_system.probes.DiskSize(letter)) {
            sum.totalMB += disk->totalMB;
            sum.usedMB += disk->usedMB;
            sum.freeMB += disk->freeMB;
        }
    }
    FDriveType = kAllDrives;
    SetLabel("Letter", "ALL");
    SetLabel("Label", "ALL");
    SetLabel("Path", "Computer");
    SetLabel("Type", std::to_string(kAllDrives));
    return sum;
}

// A drive that cannot be read keeps no figures of another: everything starts at zero.
TkdDrive::TFigures TkdDrive::OneDrive(char letter) {
    TFigures figures;
    std::string label;
    // Letter 0 means the text had no leading letter: the type becomes NoRootDir and the trimmed
    // text itself names the drive, so "7" gives Letter "7" and Path "7:\".
    if (letter) {
        FDriveType = static_cast<int>(m_system.probes.DriveType(letter));
        // With no volume name, the letter is used as the label.
        label = m_system.probes.VolumeName(letter).value_or(std::string(1, letter));
        if (const auto disk = m_system.probes.DiskSize(letter))
            figures = {disk->totalMB, disk->usedMB, disk->freeMB};
    } else {
        FDriveType = static_cast<int>(SysProbes::TDriveType::NoRootDir);
        label = kStrings::Trim(FLetter);
    }
    const std::string name = letter ? std::string(1, letter) : label;
    SetLabel("Letter", name);
    SetLabel("Path", name + ":\\");
    SetLabel("Label", label);
    SetLabel("Type", std::to_string(FDriveType));
    return figures;
}

void TkdDrive::PublishFigures(const TFigures& f) {
    // Rounded half to even, then clamped, and a total of 0 reads 0 percent and so 100 free. For
    // example, 300 used of 1000 MB gives 30, Tenth 3, FreePercent 70 and FreeTenth 7, while 25
    // percent gives Tenth round(2.5) = 2 and FreeTenth round(7.5) = 8.
    const int percent = f.totalMB > 0 ? std::clamp(Nearest(f.usedMB / f.totalMB * 100), 0, 100) : 0;
    const struct {
        const char* name;
        double megabytes;
    } sizes[] = {{"Total", f.totalMB}, {"Used", f.usedMB}, {"Free", f.freeMB}};
    for (const auto& size : sizes) {
        const std::string name = size.name;
        SetLabel(name, kStrings::GetFineSizeWithUnitM(static_cast<float>(size.megabytes), "0"));
        SetLabel(name + "M", DateTimeFormat::FloatToText(size.megabytes));
        // G and T divide by 1024 at each step: 512000 MB gives TotalG 500.0 and TotalT 0.5.
        SetLabel(name + "G", OneDecimal(size.megabytes / 1024));
        SetLabel(name + "T", OneDecimal(size.megabytes / 1024 / 1024));
    }
    SetLabel("Percent", std::to_string(percent));
    SetLabel("Tenth", std::to_string(Nearest(percent / 10.0)));
    SetLabel("FreePercent", std::to_string(100 - percent));
    SetLabel("FreeTenth", std::to_string(Nearest((100 - percent) / 10.0)));
}

void TkdDrive::UpdateLabels() {
    TkdDataSource::UpdateLabels();
    PublishFigures(IsAll() ? AllFixedDrives() : OneDrive(DriveLetterOf(FLetter)));
}

void TkdDrive::SaveConfig() {
    TkdDataSource::SaveConfig();
    setcfg("Letter", FLetter, std::string_view("C"));
    // The store is written only for a source with a non-blank name that is not in edit mode.
    if (!kStrings::Trim(Name()).empty() && !IsEditMode)
        KConfigIni::Saveconfig();
}

std::unique_ptr<uKdDataSource::TFmSettingPageBase> TkdDrive::InitSettingPage(bool isShowSetting) {
    if (isShowSetting)
        return uKdDataSource::TFmSettingPageBase::Create<TFmSettingPageDrive>(this);
    return uKdDataSource::TFmSettingPageBase::Create<TFmSettingPageDriveList>(this);
}

// The shell is asked on a worker either way: a drive that does not answer must not hold the
// main thread.
bool TkdDrive::Cmd(std::string_view aCmd) {
    if (!kStrings::eq(aCmd, "Open"))
        return TkdDataSource::Cmd(aCmd);
    // Returns true for "Open" even when the letter text holds no letter and nothing is run.
    if (IsAll())
        m_system.actions.RunExeThread("Explorer.exe", kComputerFolder, kShowNormal);
    else if (const char letter = DriveLetterOf(FLetter))
        m_system.actions.RunExeThread(std::string(1, letter) + ":\\", "", kShowNormal);
    return true;
}

} // namespace uKdDrive
