// The drive source's setting pages: the letter of one source (or all fixed drives), and the
// same for every drive source, chosen from a list.
#pragma once

#include "scene/sources/FmSettingPageBase.h"

#include "kit/base/Liveness.h"

namespace kit {
class Label;
class ListBox;
class ListBoxItem;
class Switch;
} // namespace kit

namespace uKdDrive {

class TkdDrive;

// Main thread only. A letter ticked (or clicked) or the switch turned applies to the source at
// once; SaveData saves it and refreshes.
class TFmSettingPageDrive : public uKdDataSource::TFmSettingPageBase {
public:
    // ds: a drive source, or nullptr (or another source: the page then edits nothing).
    explicit TFmSettingPageDrive(uKdDataSource::TkdDataSource* ds);

    void RefreshLang() override;
    void UpdateData() override;
    void SaveData() override;

    // The source the letter controls show, or nullptr.
    TkdDrive* ShownDrive() const;

    kit::Label* lbLetter = nullptr;
    kit::Label* lbAll = nullptr;
    kit::Switch* swAll = nullptr;
    kit::ListBox* lboxLetter = nullptr;

protected:
    // Shows the drive (or nothing) in the letter controls.
    void ShowDrive(TkdDrive* drive);
    // After the shown source's letter changed through the page.
    virtual void LetterChanged() {}

private:
    void LetterChosen(kit::ListBoxItem& item);
    void AllSwitched();
    void SaveDrive(TkdDrive& drive);

    TkdDrive* m_drive = nullptr; // not owned
    kit::AliveToken m_driveAlive;
    bool m_showing = false; // the controls are being set to the source's values
};

// The page of every drive source: the list on the left ("name (C:\)", "name (all)"), the letter
// controls of the chosen one on the right.
class TFmSettingPageDriveList : public TFmSettingPageDrive {
public:
    explicit TFmSettingPageDriveList(uKdDataSource::TkdDataSource* ds);

    void UpdateData() override;
    // Saves and refreshes every drive source, in list order.
    void SaveData() override;

    // The drive source being edited (curDv), or nullptr.
    TkdDrive* curDv() const { return ShownDrive(); }

    kit::ListBox* lboxDrive = nullptr;

protected:
    void LetterChanged() override;

private:
    void DriveChosen();
};

// "name (C:\)", or "name (all)" for all fixed drives.
std::string DriveListText(const TkdDrive& drive);

} // namespace uKdDrive
