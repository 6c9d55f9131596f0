/*
 * Builds the drive pages, which edit the letter of drive sources through a switch for all drives
 * and a checkbox list of letters C to Z. The list variant adds a list of every drive source on the
 * left. A choice applies to the shown source at once, and SaveData then saves and refreshes it.
 * Sources are held with alive tokens, so one removed while the page is open reads as nullptr.
 * m_showing drops the control events raised while ShowDrive sets the controls.
 */
#include "scene/sources/FmSettingPageDrive.h"

#include "scene/sources/uKdDrive.h"

#include "shared/KClassHelper.h"
#include "shared/KConfigIni.h"
#include "shared/KLang.h"

#include "kit/widgets/Label.h"
#include "kit/widgets/Layout.h"
#include "kit/widgets/ListBox.h"
#include "kit/widgets/Switch.h"

#include <any>

namespace uKdDrive {

namespace {

// A list item's hold on its source, which may go while the page is open.
struct TDriveRef {
    TkdDrive* drive = nullptr;
    kit::AliveToken alive;
};

TkdDrive* DriveOf(const kit::ListBoxItem* item) {
    const auto* ref = item ? std::any_cast<TDriveRef>(&item->data()) : nullptr;
    // An item without a TDriveRef, or one whose token has died, gives nullptr, and callers skip
    // it.
    return ref && ref->alive.isAlive() ? ref->drive : nullptr;
}

// Saves and refreshes one source; the publication's failures are ignored.
void SaveAndRefresh(TkdDrive& drive) {
    // When saving or refreshing throws, the labels are not republished; later publishing steps are
    // still tried one by one.
    try {
        drive.SaveConfig();
        drive.Refresh();
    } catch (...) {
        return;
    }
    try {
        drive.UpdateLabels();
    } catch (...) {
    }
    try {
        drive.UpdateFinished();
    } catch (...) {
    }
}

} // namespace

std::string DriveListText(const TkdDrive& drive) {
    // Example: a source named Disk with letter D gives "Disk (D:\)"; the ":\" suffix is left off
    // only when IsAll is true.
    return drive.Name() + " (" + drive.Letter() + (drive.IsAll() ? "" : ":\\") + ")";
}

// --- TFmSettingPageDrive

TFmSettingPageDrive::TFmSettingPageDrive(uKdDataSource::TkdDataSource* ds)
    : TFmSettingPageBase(ds), m_drive(dynamic_cast<TkdDrive*>(ds)),
      m_driveAlive(m_drive ? m_drive->token() : kit::AliveToken()) {
    setName("FmSettingPageDrive");
    auto& top = addPlaced<kit::Layout>({.name = "lyTop", .align = kit::Align::Top, .size = {0, 32}});
    lbLetter = &top.addPlaced<kit::Label>(
        {.name = "lbLetter", .align = kit::Align::Left, .size = {200, 0}, .margins = {8, 4, 4, 4}, .text = "Drive Letter"});
    lbAll = &top.addPlaced<kit::Label>(
        {.name = "lbAll", .align = kit::Align::Right, .size = {50, 0}, .margins = {4, 4, 8, 4}, .text = "ALL"});
    swAll = &top.addPlaced<kit::Switch>({.name = "swAll", .align = kit::Align::Right, .size = {44, 0}, .margins = {4, 6, 4, 6}});
    lboxLetter = &addPlaced<kit::ListBox>({.name = "lboxLetter", .align = kit::Align::Client, .margins = {8, 4, 8, 8}});
    lboxLetter->setShowCheckboxes(true);
    lboxLetter->setItemHeight(22);
    swAll->onSwitch = [this](kit::Switch&) { AllSwitched(); };
    lboxLetter->onChangeCheck = [this](kit::ListBox&, kit::ListBoxItem& item) { LetterChosen(item); };
    lboxLetter->onItemClick = [this](kit::ListBox&, kit::ListBoxItem& item) { LetterChosen(item); };
}

void TFmSettingPageDrive::RefreshLang() {
    lbLetter->setText(KLang::getLang("Drive Letter"));
    lbAll->setText(KLang::getLang("ALL"));
}

TkdDrive* TFmSettingPageDrive::ShownDrive() const {
    return m_driveAlive.isAlive() ? m_drive : nullptr;
}

void TFmSettingPageDrive::UpdateData() {
    lboxLetter->beginUpdate();
    lboxLetter->clear();
    // The list is rebuilt on each fill, so it holds exactly the letters C to Z before ShowDrive
    // ticks one.
    for (char letter = 'C'; letter <= 'Z'; ++letter)
        lboxLetter->addItem(std::string(1, letter));
    lboxLetter->endUpdate();
    ShowDrive(ShownDrive());
}

void TFmSettingPageDrive::ShowDrive(TkdDrive* drive) {
    m_drive = drive;
    m_driveAlive = drive ? drive->token() : kit::AliveToken();
    m_showing = true;
    const bool all = drive && drive->IsAll();
    swAll->setChecked(all, kit::Notify::No);
    // The letter list is usable only for a live source with a single letter; it is disabled for
    // all drives or no source.
    lboxLetter->setEnabled(drive && !all);
    if (all || !drive) {
        for (kit::ListBoxItem* item : lboxLetter->items())
            item->setChecked(false);
        lboxLetter->setItemIndex(-1, kit::Notify::No);
    } else {
        KClassHelper::OnlyCheckItemByText(*lboxLetter, drive->Letter());
    }
    m_showing = false;
}

void TFmSettingPageDrive::LetterChosen(kit::ListBoxItem& item) {
    TkdDrive* drive = ShownDrive();
    // m_showing and IsIniting drop the events raised by the page's own updates, such as the ticks
    // set by OnlyCheckItem below, so they do not re-enter and reapply a letter.
    if (m_showing || IsIniting || !drive)
        return;
    drive->SetLetter(item.text());
    m_showing = true;
    KClassHelper::OnlyCheckItem(*lboxLetter, item);
    m_showing = false;
    LetterChanged();
}

void TFmSettingPageDrive::AllSwitched() {
    TkdDrive* drive = ShownDrive();
    if (m_showing || IsIniting || !drive)
        return;
    // Turning all drives off falls back to C.
    drive->SetLetter(swAll->isChecked() ? "ALL" : "C");
    // The source is shown again, so the list's enabled state and ticks follow the new letter.
    ShowDrive(drive);
    LetterChanged();
}

void TFmSettingPageDrive::SaveData() {
    if (TkdDrive* drive = ShownDrive())
        SaveAndRefresh(*drive);
    TFmSettingPageBase::SaveData();
}

// --- TFmSettingPageDriveList

TFmSettingPageDriveList::TFmSettingPageDriveList(uKdDataSource::TkdDataSource* ds) : TFmSettingPageDrive(ds) {
    setName("FmSettingPageDriveList");
    lboxDrive = &addPlaced<kit::ListBox>({.name = "lboxDrive", .align = kit::Align::Left, .size = {170, 0}, .margins = {8, 4, 0, 8}});
    lboxDrive->setItemHeight(22);
    lboxDrive->onChange = [this](kit::ListBox&) { DriveChosen(); };
}

void TFmSettingPageDriveList::UpdateData() {
    // The base call rebuilds the letters and shows the page's own source; the list's first entry
    // then replaces it.
    TFmSettingPageDrive::UpdateData();
    lboxDrive->beginUpdate();
    lboxDrive->clear();
    for (TkdDrive* drive : AllDrives()) {
        kit::ListBoxItem& item = lboxDrive->addItem(DriveListText(*drive));
        item.setData(TDriveRef{drive, drive->token()});
    }
    lboxDrive->endUpdate();
    // Selects the first source without raising onChange, then shows it directly; an empty list
    // shows nothing.
    lboxDrive->setItemIndex(lboxDrive->count() > 0 ? 0 : -1, kit::Notify::No);
    ShowDrive(DriveOf(lboxDrive->selected()));
}

void TFmSettingPageDriveList::DriveChosen() {
    if (!IsIniting)
        ShowDrive(DriveOf(lboxDrive->selected()));
}

void TFmSettingPageDriveList::LetterChanged() {
    // Keeps the list text in step: choosing E turns "Disk (C:\)" into "Disk (E:\)".
    if (TkdDrive* drive = ShownDrive(); drive && lboxDrive->selected())
        lboxDrive->selected()->setText(DriveListText(*drive));
}

void TFmSettingPageDriveList::SaveData() {
    // Every listed source that is still alive is saved, not only the one shown. A failure in one
    // source is caught inside SaveAndRefresh, so the loop goes on.
    for (int i = 0; i < lboxDrive->count(); ++i)
        if (TkdDrive* drive = DriveOf(lboxDrive->item(i)))
            SaveAndRefresh(*drive);
    TFmSettingPageBase::SaveData();
}

} // namespace uKdDrive
