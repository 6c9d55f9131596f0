#include "kit/win32/SystemDialogs.h"

#include <windows.h>
// Everything below needs the declarations of windows.h.
#include "base/KDebug.h"
#include "base/win/ComApartment.h"
#include "base/win/WideText.h"

#include <shobjidl.h>
#include <wrl/client.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <string>
#include <vector>

namespace kit::win32 {

namespace {

using Microsoft::WRL::ComPtr;

UINT iconStyle(MessageIcon icon) {
    switch (icon) {
    case MessageIcon::Information:
        return MB_ICONINFORMATION;
    case MessageIcon::Warning:
        return MB_ICONWARNING;
    case MessageIcon::Error:
        return MB_ICONERROR;
    case MessageIcon::Question:
        return MB_ICONQUESTION;
    case MessageIcon::None:
        break;
    }
    return 0;
}

struct ButtonSet {
    UINT style;
    std::array<ModalResult, 3> order; // None past the last button
};

ButtonSet buttonSet(MessageButtons buttons) {
    using R = ModalResult;
    switch (buttons) {
    case MessageButtons::OKCancel:
        return {MB_OKCANCEL, {R::OK, R::Cancel, R::None}};
    case MessageButtons::YesNo:
        return {MB_YESNO, {R::Yes, R::No, R::None}};
    case MessageButtons::YesNoCancel:
        return {MB_YESNOCANCEL, {R::Yes, R::No, R::Cancel}};
    case MessageButtons::OK:
        break;
    }
    return {MB_OK, {R::OK, R::None, R::None}};
}

UINT defaultButtonStyle(const ButtonSet& set, ModalResult defaultButton) {
    constexpr UINT kByPosition[] = {MB_DEFBUTTON1, MB_DEFBUTTON2, MB_DEFBUTTON3};
    const auto at = std::find(set.order.begin(), set.order.end(), defaultButton);
    if (defaultButton == ModalResult::None || at == set.order.end())
        return MB_DEFBUTTON1;
    return kByPosition[at - set.order.begin()];
}

UINT messageStyle(const MessageRequest& request) {
    const ButtonSet set = buttonSet(request.buttons);
    // Without an owner the box blocks every window of the thread, not just none.
    return iconStyle(request.icon) | set.style | defaultButtonStyle(set, request.defaultButton) |
           (request.owner ? MB_APPLMODAL : MB_TASKMODAL) | (request.topmost ? MB_TOPMOST : 0);
}

HWND ownerWindow(NativeHandle owner) {
    return reinterpret_cast<HWND>(owner);
}

bool failed(HRESULT result, const char* call) {
    if (SUCCEEDED(result))
        return false;
    char line[160];
    std::snprintf(line, sizeof line, "%s failed: 0x%08lx", call, static_cast<unsigned long>(result));
    KDebug::klog(line);
    return true;
}

// The dialog's type list; the wide texts must outlive the call that takes the specs.
void setFileTypes(IFileDialog& dialog, const std::vector<FileFilter>& filters) {
    if (filters.empty())
        return;
    std::vector<std::wstring> texts;
    texts.reserve(filters.size() * 2);
    std::vector<COMDLG_FILTERSPEC> specs;
    for (const FileFilter& filter : filters) {
        texts.push_back(Win::toWide(filter.name));
        texts.push_back(Win::toWide(filter.patterns));
        specs.push_back({texts[texts.size() - 2].c_str(), texts.back().c_str()});
    }
    failed(dialog.SetFileTypes(static_cast<UINT>(specs.size()), specs.data()), "IFileDialog::SetFileTypes");
}

// The folder as the dialog's starting place; a folder that does not exist leaves the system's choice.
void setInitialFolder(IFileDialog& dialog, const std::string& folder) {
    if (folder.empty())
        return;
    ComPtr<IShellItem> item;
    if (SUCCEEDED(SHCreateItemFromParsingName(Win::toWide(folder).c_str(), nullptr, IID_PPV_ARGS(&item))))
        dialog.SetFolder(item.Get());
}

// A folder picker opens in the folder's parent with the folder's name proposed, so that it starts
// on that folder and a plain OK picks it (Wine's picker takes nothing from an empty name).
void proposeFolder(IFileDialog& dialog, std::string folder) {
    while (folder.size() > 3 && folder.back() == '\\')
        folder.pop_back();
    const std::size_t cut = folder.rfind('\\');
    if (cut == std::string::npos || cut + 1 == folder.size()) {
        setInitialFolder(dialog, folder); // a drive's root has no parent to start in
        return;
    }
    setInitialFolder(dialog, folder.substr(0, cut + 1));
    dialog.SetFileName(Win::toWide(folder.substr(cut + 1)).c_str());
}

std::optional<std::string> chosenPath(IFileDialog& dialog) {
    ComPtr<IShellItem> item;
    if (failed(dialog.GetResult(&item), "IFileDialog::GetResult"))
        return std::nullopt;
    PWSTR path = nullptr;
    if (failed(item->GetDisplayName(SIGDN_FILESYSPATH, &path), "IShellItem::GetDisplayName"))
        return std::nullopt;
    std::string result = Win::fromWide(path);
    CoTaskMemFree(path);
    return result;
}

struct DialogSetup {
    const CLSID& kind;
    FILEOPENDIALOGOPTIONS options;
    const std::string& title;
    const std::string& initialFolder;
    NativeHandle owner;
};

// Runs a common item dialog; `prepare` sets what only some dialogs take.
template <typename Prepare>
std::optional<std::string> runDialog(const DialogSetup& setup, Prepare&& prepare) {
    const Win::ComApartment apartment;
    ComPtr<IFileDialog> dialog;
    if (failed(CoCreateInstance(setup.kind, nullptr, CLSCTX_INPROC_SERVER, IID_PPV_ARGS(&dialog)),
               "CoCreateInstance(file dialog)"))
        return std::nullopt;
    FILEOPENDIALOGOPTIONS options = 0;
    dialog->GetOptions(&options);
    dialog->SetOptions(options | FOS_FORCEFILESYSTEM | setup.options);
    if (!setup.title.empty())
        dialog->SetTitle(Win::toWide(setup.title).c_str());
    setInitialFolder(*dialog.Get(), setup.initialFolder);
    prepare(*dialog.Get());
    const HRESULT shown = dialog->Show(ownerWindow(setup.owner));
    if (shown == HRESULT_FROM_WIN32(ERROR_CANCELLED) || failed(shown, "IFileDialog::Show"))
        return std::nullopt;
    return chosenPath(*dialog.Get());
}

std::optional<std::string> runFileDialog(const CLSID& kind, FILEOPENDIALOGOPTIONS options, const FileRequest& request) {
    return runDialog({kind, options, request.title, request.initialFolder, request.owner}, [&](IFileDialog& dialog) {
        setFileTypes(dialog, request.filters);
        if (!request.fileName.empty())
            dialog.SetFileName(Win::toWide(request.fileName).c_str());
        if (!request.defaultExtension.empty())
            dialog.SetDefaultExtension(Win::toWide(request.defaultExtension).c_str());
    });
}

} // namespace

ModalResult SystemDialogs::message(const MessageRequest& request) {
    const int pressed = MessageBoxW(ownerWindow(request.owner), Win::toWide(request.text).c_str(),
                                    Win::toWide(request.caption).c_str(), messageStyle(request));
    if (pressed == 0) {
        KDebug::klog("MessageBoxW failed: " + Win::lastErrorText());
        return ModalResult::None;
    }
    return static_cast<ModalResult>(pressed); // the system's button ids are the results' ordinals
}

std::optional<std::string> SystemDialogs::openFile(const FileRequest& request) {
    return runFileDialog(CLSID_FileOpenDialog, FOS_FILEMUSTEXIST | FOS_PATHMUSTEXIST, request);
}

std::optional<std::string> SystemDialogs::saveFile(const FileRequest& request) {
    return runFileDialog(CLSID_FileSaveDialog, FOS_OVERWRITEPROMPT | FOS_PATHMUSTEXIST, request);
}

std::optional<std::string> SystemDialogs::pickFolder(const FolderRequest& request) {
    const std::string noFolder; // the picker places itself
    return runDialog({CLSID_FileOpenDialog, FOS_PICKFOLDERS | FOS_PATHMUSTEXIST, request.title, noFolder, request.owner},
                     [&](IFileDialog& dialog) {
                         if (!request.initialFolder.empty())
                             proposeFolder(dialog, request.initialFolder);
                     });
}

} // namespace kit::win32
