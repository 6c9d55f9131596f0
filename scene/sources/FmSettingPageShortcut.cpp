/*
 * Builds the shortcut pages: captioned rows for title, path, parameter and show command above an
 * icon picker, and a menu button whose popup is rebuilt from the shortcut_list resource on each
 * click. The single page fills its fields from one source and writes them back in SaveData. The
 * list page applies each field change to the chosen source at once and saves every listed source.
 * LoadShortcut detaches the current source while filling, so the fields' change events apply
 * nothing.
 */
#include "scene/sources/FmSettingPageShortcut.h"

#include "scene/sources/FmTempImg.h"
#include "scene/sources/uKdShortcutData.h"

#include "shared/KFiles.h"
#include "shared/KJson.h"
#include "shared/KLang.h"
#include "shared/KPath.h"
#include "shared/KStringRes.h"
#include "shared/kStrings.h"

#include "kit/ui/Dialogs.h"
#include "kit/widgets/Button.h"
#include "kit/widgets/ComboBox.h"
#include "kit/widgets/Edit.h"
#include "kit/widgets/Label.h"
#include "kit/widgets/Layout.h"
#include "kit/widgets/Line.h"
#include "kit/widgets/ListBox.h"

#include <algorithm>
#include <any>

namespace uKdShortcutData {

namespace {

// These are compared with the resource's raw tags in ChooseTarget, before translation.
constexpr std::string_view kSelectFile = "Select File...";
constexpr std::string_view kSelectFolder = "Select Folder...";
constexpr float kRowHeight = 30;
using uKdDataSource::TFmSettingPageBase;

// A list item's hold on its source, which may go while the page is open.
struct TShortcutRef {
    TkdShortcutData* source = nullptr;
    kit::AliveToken alive;
};

TkdShortcutData* ShortcutOf(const kit::ListBoxItem* item) {
    const auto* ref = item ? std::any_cast<TShortcutRef>(&item->data()) : nullptr;
    // A missing TShortcutRef or a dead token gives nullptr.
    return ref && ref->alive.isAlive() ? ref->source : nullptr;
}

std::string ListText(const TkdShortcutData& source) {
    return source.Name() + " (" + source.Title() + ")";
}

// A captioned row at the top of the page; returns the row for the field.
kit::Control& Row(kit::Control& page, std::string_view name, kit::Label*& caption) {
    // The caption takes kCaptionWidth at the row's left, so fields line up with the other setting
    // pages; the caller adds the field to the returned row.
    auto& row = page.addPlaced<kit::Layout>({.name = name, .align = kit::Align::Top, .size = {0, kRowHeight}});
    caption = &row.addPlaced<kit::Label>(
        {.align = kit::Align::Left, .size = {TFmSettingPageBase::kCaptionWidth, 0}, .margins = {8, 4, 4, 4}});
    return row;
}

} // namespace

// --- The shared controls

TFmShortcutPageControls::TFmShortcutPageControls(uKdDataSource::TkdDataSource* ds, kit::Dialogs& dialogs)
    : TFmSettingPageBase(ds), m_dialogs(dialogs) {
    setName("FmSettingPageShortcut");
    setSize({kDesignWidth, kPageHeight});
    const kit::Insets fieldMargins{0, 4, 8, 4};
    edtTitle = &Row(*this, "lyTitle", lbTitle).addPlaced<kit::Edit>({.name = "edtTitle", .align = kit::Align::Client, .margins = fieldMargins});
    auto& pathRow = Row(*this, "lyPath", lbPath);
    // The menu button keeps its width at the field's right.
    btsel = &pathRow.addPlaced<kit::Button>({.name = "btsel", .align = kit::Align::Right, .size = {28, 0}, .margins = {2, 4, 8, 4}, .text = "..."});
    edtPath = &pathRow.addPlaced<kit::Edit>({.name = "edtPath", .align = kit::Align::Client, .margins = {0, 4, 0, 4}});
    edtParam = &Row(*this, "lyParam", lbParam).addPlaced<kit::Edit>({.name = "edtParam", .align = kit::Align::Client, .margins = fieldMargins});
    combShowCmd = &Row(*this, "lyShowCmd", lbShowCmd).addPlaced<kit::ComboBox>({.name = "combShowCmd", .align = kit::Align::Client, .margins = fieldMargins});
    // The icon picker gets the same dialogs to pick its image.
    fmIcon = &addPlaced<uKdDataSource::TFmTempImgCap>({.name = "fmIcon", .align = kit::Align::Client, .margins = {8, 4, 8, 8}}, dialogs);
    btsel->onClick = [this](kit::Control&) { btselClick(); };
    pmView.setName("pmView");
}

void TFmShortcutPageControls::RefreshLang() {
    fmIcon->refreshLang();
    lbTitle->setText(KLang::getLang("Title"));
    lbPath->setText(KLang::getLang("Path"));
    lbParam->setText(KLang::getLang("Param"));
    lbShowCmd->setText(KLang::getLang("Run Mode"));
    // Item index = show command (0 hidden, 1 normal, 2 minimised, 3 maximised).
    std::vector<std::string> modes;
    kStrings::splitStr(KLang::getLang("Hide,Show,Minimized,Maximized"), ",", modes);
    // setItems replaces the list, so the choice is saved first and restored without notifying; a
    // language change then edits no source.
    const int chosen = combShowCmd->itemIndex();
    combShowCmd->setItems(std::move(modes));
    combShowCmd->setItemIndex(chosen, kit::Notify::No);
}

void TFmShortcutPageControls::FillFields(const TkdShortcutData& source) {
    edtTitle->setText(source.Title());
    edtPath->setText(source.Path());
    edtParam->setText(source.Param());
    // Showcmd is used as the item index, in the order set in RefreshLang.
    combShowCmd->setItemIndex(source.Showcmd());
    // The icon is stored as a short path and expanded for the picker.
    fmIcon->SetSrc(KPath::kfullPath(source.Icon()));
}

void TFmShortcutPageControls::RebuildMenu() {
    pm.clear();
    // A missing or non-array resource leaves the menu empty, and btselClick then opens nothing.
    const KJson::Json* list = KStringRes::JsFromRes("shortcut_list");
    if (!list || !list->is_array())
        return;
    // Ids count from 1 over command items only, skipping separators and non-string elements.
    kit::MenuItem::Id id = 0;
    for (const auto& element : *list) {
        if (!element.is_string())
            continue;
        const std::string tag = element.get<std::string>();
        if (tag == "-") {
            pm.add(kit::MenuItem::line());
            continue;
        }
        // The tag is captured by value, because the loop's element is out of reach once an item is
        // chosen.
        pm.add(kit::MenuItem::command(++id, KLang::getLang(tag), [this, tag] { ChooseTarget(tag); }));
    }
}

void TFmShortcutPageControls::ShowMenu() {
    // Entries from the last opening are removed, since the menu is rebuilt on every click.
    while (!pmView.children().empty())
        pmView.remove(*pmView.children().back());
    float height = 0;
    for (const kit::MenuItem& item : pm.items()) {
        if (item.separator) {
            auto& line = pmView.addPlaced<kit::Line>({.align = kit::Align::Top, .size = {0, 7}});
            line.setLineType(kit::LineType::Top);
            // Example: two commands around one separator make 24 + 7 + 24 = 55 pixels.
            height += 7;
            continue;
        }
        auto& entry = pmView.addPlaced<kit::Button>(
            {.name = "mi" + std::to_string(item.id), .align = kit::Align::Top, .size = {0, kMenuItemHeight}, .text = item.caption});
        const kit::MenuItem::Id id = item.id;
        // The popup closes before the command runs, and that command may open a file dialog.
        entry.onClick = [this, id](kit::Control&) {
            pmView.closePopup();
            pm.invoke(id);
        };
        height += kMenuItemHeight;
    }
    // The menu is as wide as the path field and button together, but at least 180.
    pmView.setSize({std::max(btsel->width() + edtPath->width(), 180.0f), height});
    pmView.popup(*btsel);
    // Moved down after popup places it, leaving kMenuGap under the button.
    pmView.setY(pmView.y() + kMenuGap);
}

void TFmShortcutPageControls::btselClick() {
    RebuildMenu();
    if (!pm.items().empty())
        ShowMenu();
}

void TFmShortcutPageControls::ChooseTarget(std::string_view tag) {
    const std::string caption = KLang::getLang(tag);
    if (tag == kSelectFile) {
        kit::FileRequest request;
        request.title = caption;
        const auto file = m_dialogs.openFile(request);
        if (!file)
            return;
        // The path is stored short; the title is the file name without its extension, passed
        // through UpperFirstWord.
        edtPath->setText(KPath::kshortPath(*file));
        edtTitle->setText(kStrings::UpperFirstWord(KFiles::ExtractFileNameNoExt(*file), false));
    } else if (tag == kSelectFolder) {
        kit::FolderRequest request;
        request.title = caption;
        const auto folder = m_dialogs.pickFolder(request);
        if (!folder)
            return;
        edtPath->setText(*folder);
        edtTitle->setText(kStrings::UpperFirstWord(KFiles::ExtractFolderName(*folder), false));
    } else {
        // Any other tag is itself the target, and its translation is the title.
        edtPath->setText(tag);
        edtTitle->setText(caption);
    }
}

// --- The page of one shortcut

TFmSettingPageShortcut::TFmSettingPageShortcut(uKdDataSource::TkdDataSource* ds, kit::Dialogs& dialogs)
    : TFmShortcutPageControls(ds, dialogs), sc(dynamic_cast<TkdShortcutData*>(ds)) {}

void TFmSettingPageShortcut::UpdateData() {
    if (sc)
        FillFields(*sc);
}

void TFmSettingPageShortcut::SaveData() {
    if (sc) {
        try {
            sc->SetTitle(edtTitle->text());
            sc->SetPath(KPath::kshortPath(edtPath->text()));
            sc->SetParam(edtParam->text());
            // -1 (nothing chosen) keeps the source's show command.
            if (combShowCmd->itemIndex() >= 0)
                sc->SetShowcmd(combShowCmd->itemIndex());
            sc->SetIcon(KPath::kshortPath(fmIcon->FullSrc()));
        } catch (...) {
        }
    }
    TFmSettingPageBase::SaveData();
}

// --- The page of every shortcut

TFmSettingPageListShortcut::TFmSettingPageListShortcut(uKdDataSource::TkdDataSource* ds, kit::Dialogs& dialogs)
    : TFmShortcutPageControls(ds, dialogs) {
    setName("FmSettingPageListShortcut");
    // Widened by 160 for the list on the left.
    setSize({kDesignWidth + 160, kPageHeight});
    lbox = &addPlaced<kit::ListBox>({.name = "lbox", .align = kit::Align::Left, .size = {160, 0}, .margins = {8, 4, 0, 8}});
    lbox->setItemHeight(22);
    lbox->onChange = [this](kit::ListBox&) {
        // During Fill, UpdateData loads the first source itself.
        if (!IsIniting)
            LoadShortcut(ShortcutOf(lbox->selected()));
    };
    edtTitle->onChangeTracking = [this](kit::Control&) {
        Apply([this](TkdShortcutData& s) {
            s.SetTitle(edtTitle->text());
            // The list text follows the title as it is typed.
            if (lbox->selected())
                lbox->selected()->setText(ListText(s));
        });
    };
    edtPath->onChangeTracking = [this](kit::Control&) { Apply([this](TkdShortcutData& s) { s.SetPath(edtPath->text()); }); };
    edtParam->onChangeTracking = [this](kit::Control&) { Apply([this](TkdShortcutData& s) { s.SetParam(edtParam->text()); }); };
    combShowCmd->onChange = [this](kit::Control&) {
        Apply([this](TkdShortcutData& s) {
            if (combShowCmd->itemIndex() >= 0)
                s.SetShowcmd(combShowCmd->itemIndex());
        });
    };
    fmIcon->OnSrcChanged = [this](uKdDataSource::TFmTempImg& picker) {
        Apply([&picker](TkdShortcutData& s) { s.SetIcon(KPath::kshortPath(picker.FullSrc())); });
    };
}

TkdShortcutData* TFmSettingPageListShortcut::curDs() const {
    return m_curAlive.isAlive() ? m_curDs : nullptr;
}

// Without a live current source the change is dropped; this is what makes LoadShortcut's
// detachment work.
void TFmSettingPageListShortcut::Apply(const std::function<void(TkdShortcutData&)>& change) {
    if (TkdShortcutData* source = curDs())
        change(*source);
}

void TFmSettingPageListShortcut::UpdateData() {
    lbox->beginUpdate();
    lbox->clear();
    for (TkdShortcutData* source : AllShortcuts()) {
        kit::ListBoxItem& item = lbox->addItem(ListText(*source));
        item.setData(TShortcutRef{source, source->token()});
    }
    lbox->endUpdate();
    // Selects the first shortcut without raising onChange, then loads it directly.
    lbox->setItemIndex(lbox->count() > 0 ? 0 : -1, kit::Notify::No);
    LoadShortcut(ShortcutOf(lbox->selected()));
}

// Detached while the fields fill, so that filling them changes nothing.
void TFmSettingPageListShortcut::LoadShortcut(TkdShortcutData* source) {
    // Cleared first, so a null or stale source leaves the page detached, and the change events
    // raised by FillFields, which go through Apply, do nothing.
    m_curDs = nullptr;
    m_curAlive = {};
    if (!source)
        return;
    FillFields(*source);
    m_curDs = source;
    // Attached only after the fields hold this source's values.
    m_curAlive = source->token();
}

void TFmSettingPageListShortcut::SaveData() {
    for (int i = 0; i < lbox->count(); ++i) {
        TkdShortcutData* source = ShortcutOf(lbox->item(i));
        if (!source)
            continue;
        try {
            source->SaveConfig();
            source->Refresh();
        } catch (...) {
            // A failed save or refresh stops the whole loop; later sources are not saved here.
            break;
        }
        try {
            // UpdateFinished is skipped when UpdateLabels throws, since both share one try.
            source->UpdateLabels();
            source->UpdateFinished();
        } catch (...) {
        }
    }
    // The base save still runs on the page's own source.
    TFmSettingPageBase::SaveData();
}

} // namespace uKdShortcutData
