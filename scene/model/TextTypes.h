// The 3D layer's, text's and memo's models: the keys, words and web export they add.
#pragma once

#include "scene/elements/uKDControls.h"
#include "scene/elements/uKdMemo.h"
#include "scene/elements/uKdText.h"
#include "scene/model/KRectangleBase.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace VisualTypes {

using UKObject::KRectangleBase;

// Asks the user for a text in a modal box (caption, prompt, the text to start from): the text on
// OK, nothing on Cancel. Set once by a program that can show one; without it "ChangeTextWithDialog"
// asks nothing and changes nothing.
using TTextQuery = std::function<std::optional<std::string>(std::string_view caption, std::string_view prompt,
                                                            std::string_view text)>;
void SetProgramTextQuery(TTextQuery query);

// --- Layers

class KLayer3DModel : public KRectangleBase {
public:
    KLayer3DModel(scene::SceneRuntime& runtime, kit::meta::Object* owner, uKDControls::TKdLayer3D& element);
    // "RotationAngleX", "RotationAngleY", "RotationAngleZ" reach the layer's turn about each axis.
    void SetProperty(std::string_view name, const kit::meta::Value& value) override;
    void SavePropertys(KJson::Json& node) override;

    uKDControls::TKdLayer3D& layer;
};

// --- Text and memo

class KTextModel : public KRectangleBase {
public:
    KTextModel(scene::SceneRuntime& runtime, kit::meta::Object* owner, uKdText::TkdText& element);
    // "ChangeTextWithDialog" ("caption", "title", "autoSave"): a new text asked of the user,
    // stored in the setting "Text" unless "autoSave" is false.
    bool DoCmd(kit::meta::Object* sender, std::string_view cmd, const UKIntf::TCmdParams& params) override;
    std::string GetCmdList() override;
    void SetProperty(std::string_view name, const kit::meta::Value& value) override;
    void SavePropertys(KJson::Json& node) override;
    void SaveScaleValue() override;
    void SetBindingValue(std::string_view propertyName, std::string_view value) override;
    std::string DoGetHtmlContain() override;
    std::string DoGenCSS() override;

    uKdText::TkdText& txt;

private:
    void ChangeTextWithDialog(const UKIntf::TCmdParams& params);
};

// A memo in note mode keeps its text in a file of the theme's data folder, saved on every change.
class KMemoModel : public KRectangleBase {
public:
    KMemoModel(scene::SceneRuntime& runtime, kit::meta::Object* owner, uKdMemo::TkdMemo& element);
    ~KMemoModel() override;
    void SetProperty(std::string_view name, const kit::meta::Value& value) override;
    void SavePropertys(KJson::Json& node) override;
    void SaveScaleValue() override;
    // Ends the loading state; in note mode the text comes back from its file.
    void InitFinished() override;

    // The note file's name: a plain file name, or empty while none is chosen.
    const std::string& NoteFileName() const { return FNoteFileName; }
    // The note file's full path; empty while the theme's data folder is unknown.
    std::string NoteFilePath(std::string_view fileName);

    uKdMemo::TkdMemo& txt;

private:
    void TextChanged();
    void SaveNote();
    std::string DefaultNoteFileName() const;

    bool FIsNote = false;
    std::string FNoteFileName;
    int FHAlign = 1;
    int FVAlign = 1;
    int FTrimming = 0;
    bool m_loading = true; // until InitFinished: a text set now is not a user's note
};

} // namespace VisualTypes
