// The 3D layer, text and memo types.
#include "scene/model/TextTypes.h"

#include "scene/model/DataPath.h"
#include "scene/model/TypeKeys.h"
#include "scene/model/WebText.h"
#include "scene/sources/DateTimeFormat.h"
#include "shared/FileIO.h"
#include "shared/KDateTime.h"
#include "shared/KJson.h"
#include "shared/KRtti.h"
#include "shared/KScreen.h"
#include "shared/kStrings.h"

#include <cstdint>
#include <cstdio>
#include <utility>

namespace VisualTypes {

namespace {

using TypeKeys::CssLine;
using TypeKeys::Key;
using TypeKeys::KeyKind;
constexpr kit::AlphaColor kWhite = 0xFFFFFFFFu;

std::string ValueText(const kit::meta::Value& value) {
    return KRtti::ValueText(value);
}

// The fourth field is the reflection path that SetProperty writes through. Example: RotationAngleX
// sets RotationAngle.X.
constexpr Key kLayer3DKeys[] = {
    {"RotationAngleX", KeyKind::Float, "0", "RotationAngle.X"},
    {"RotationAngleY", KeyKind::Float, "0", "RotationAngle.Y"},
    {"RotationAngleZ", KeyKind::Float, "0", "RotationAngle.Z"},
    {"Z_axis", KeyKind::Float, "0", "Z_axis"},
};

// Written after "text" and the font, which the text model writes itself.
constexpr Key kTextKeys[] = {
    {"hAlign", KeyKind::Int, "0"},
    {"vAlign", KeyKind::Int, "0"},
    {"trimming", KeyKind::Int, "0", "Trimming"},
    {"wordWrap", KeyKind::Bool, {}},
    {"autoSize", KeyKind::Bool, {}},
    {"upperCase", KeyKind::Bool, {}},
    {"subStringBegin", KeyKind::Int, "0"},
    {"subStringLength", KeyKind::Int, "0"},
};

// The text and the memo keep their font size under different paths. Each path is used both to
// record the scale and, in SaveFontKeys, to read the design size back.
constexpr std::string_view kTextFontSize = "TextSettings.Font.Size";
constexpr std::string_view kMemoFontSize = "Font.Size";

// The font family, size, colour and style keys of a text or memo.
void SaveFontKeys(KRectangleBase& model, KJson::Json& node, const kit::Font& font, kit::AlphaColor color,
                  std::string_view sizePath) {
    KJson::setJs(node, "fontFamily", font.family, "");
    const std::optional<double> designSize = model.ScaleValue(sizePath);
    // A recorded design size is saved in place of the current scaled one; otherwise font.size is
    // saved. The default is 12.
    KJson::setJs(node, "fontSize", designSize ? static_cast<float>(*designSize) : font.size, 12.0f);
    // The default colour text is built from kWhite, the same colour SetProperty falls back to.
    KJson::setJs(node, "fontColor", kStrings::KColorToStr(color), kStrings::KColorToStr(kWhite));
    KJson::setJs(node, "fontStyle", kStrings::FontStylesToStr(font.style), "");
}

// CSS words of the kit's alignments: near, centre and far.
std::string_view AlignWord(kit::TextAlign align) {
    // Only Leading and Trailing have their own words. Center, and any other value, falls through
    // to "center".
    switch (align) {
    case kit::TextAlign::Leading:
        return "left";
    case kit::TextAlign::Trailing:
        return "right";
    case kit::TextAlign::Center:
        break;
    }
    return "center";
}

std::string_view FlexWord(kit::TextAlign align) {
    switch (align) {
    case kit::TextAlign::Leading:
        return "flex-start";
    case kit::TextAlign::Trailing:
        return "flex-end";
    case kit::TextAlign::Center:
        break;
    }
    return "center";
}

// There is one query for the program; it stays empty until SetProgramTextQuery fills it.
TTextQuery& ProgramTextQuery() {
    static TTextQuery query;
    return query;
}

// A missing key gives the default, so every caller has a value without checking.
std::string Param(const UKIntf::TCmdParams& params, std::string_view key, std::string_view def) {
    const auto found = params.find(std::string(key));
    return found == params.end() ? std::string(def) : found->second;
}

} // namespace

void SetProgramTextQuery(TTextQuery query) {
    ProgramTextQuery() = std::move(query);
}

// --- 3D layer

KLayer3DModel::KLayer3DModel(scene::SceneRuntime& runtime, kit::meta::Object* owner,
                             uKDControls::TKdLayer3D& element)
    : KRectangleBase(runtime, owner, &element), layer(element) {}

// The 3D keys are matched by name and written straight through reflection on obj. Any other name
// goes to the rectangle.
void KLayer3DModel::SetProperty(std::string_view name, const kit::meta::Value& value) {
    for (const Key& key : kLayer3DKeys)
        if (kStrings::eq(name, key.key)) {
            KRtti::KSetPropValue(obj, key.path, value);
            return;
        }
    KRectangleBase::SetProperty(name, value);
}

void KLayer3DModel::SavePropertys(KJson::Json& node) {
    TypeKeys::Save(*this, node, kLayer3DKeys);
    KRectangleBase::SavePropertys(node);
}

// --- Text

KTextModel::KTextModel(scene::SceneRuntime& runtime, kit::meta::Object* owner, uKdText::TkdText& element)
    : KRectangleBase(runtime, owner, &element), txt(element) {}

bool KTextModel::DoCmd(kit::meta::Object* sender, std::string_view cmd, const UKIntf::TCmdParams& params) {
    if (!kStrings::eq(cmd, "ChangeTextWithDialog"))
        return KRectangleBase::DoCmd(sender, cmd, params);
    // The dialog result is handled inside ChangeTextWithDialog, so the command counts as handled
    // even when the user cancels.
    ChangeTextWithDialog(params);
    return true;
}

std::string KTextModel::GetCmdList() {
    return TypeKeys::WithWords(KRectangleBase::GetCmdList(), "ChangeTextWithDialog");
}

void KTextModel::ChangeTextWithDialog(const UKIntf::TCmdParams& params) {
    const TTextQuery& ask = ProgramTextQuery();
    // With no query installed the command does nothing.
    if (!ask)
        return;
    const std::string current = txt.text();
    const std::optional<std::string> answer =
        ask(Lang(Param(params, "caption", "")), Lang(Param(params, "title", "")), current);
    // A cancelled dialog, or an answer equal to the current text, changes nothing and saves
    // nothing.
    if (!answer || *answer == current)
        return;
    txt.setText(*answer);
    // autoSave defaults to true. Passing "false" changes the shown text without writing "Text" to
    // the settings.
    if (kStrings::kstrtobool(Param(params, "autoSave", "true"), true)) {
        setIni("Text", *answer, "");
        saveIni();
    }
}

void KTextModel::SetProperty(std::string_view name, const kit::meta::Value& value) {
    const std::string text = ValueText(value);
    if (kStrings::eq(name, "fontStyle"))
        txt.textSettings().font().setStyle(kStrings::StrToFontStyles(text));
    else if (kStrings::eq(name, "fontColor"))
        txt.setColor(kStrings::StringToAlphaColor(text, kWhite));
    else if (kStrings::eq(name, "fontFamily"))
        txt.textSettings().font().setFamily(text);
    else if (kStrings::eq(name, "text"))
        txt.setText(text);
    else if (kStrings::eq(name, "fontSize"))
        txt.textSettings().font().setSize(KScreen::pix2dip(kStrings::kstrtofloat(text, 12)));
    else
        KRectangleBase::SetProperty(name, value);
}

void KTextModel::SavePropertys(KJson::Json& node) {
    // setBindJs writes the text key through the binding-aware writer, with an empty default.
    setBindJs(node, "text", "", txt.text());
    // The font keys come straight after "text", which is the order kTextKeys expects to follow.
    SaveFontKeys(*this, node, txt.settings().font, txt.color(), kTextFontSize);
    TypeKeys::Save(*this, node, kTextKeys);
    KRectangleBase::SavePropertys(node);
}

void KTextModel::SaveScaleValue() {
    KRectangleBase::SaveScaleValue();
    RecordScaleValue(kTextFontSize);
}

void KTextModel::SetBindingValue(std::string_view propertyName, std::string_view value) {
    // An empty property name counts as the text. The base class is still called for every name,
    // including "text".
    if (propertyName.empty() || kStrings::eq(propertyName, "text"))
        txt.setText(value);
    KRectangleBase::SetBindingValue(propertyName, value);
}

std::string KTextModel::DoGetHtmlContain() {
    // The text is escaped for the page's HTML.
    return WebText::HtmlEscape(txt.text());
}

std::string KTextModel::DoGenCSS() {
    const kit::TextSettings& s = txt.settings();
    // The family stands in double quotes inside the page's style block: nothing in it may end
    // the quotes or the block.
    std::string family = s.font.family;
    std::erase_if(family,
                  [](char c) { return std::string_view("\"<>\\\r\n").find(c) != std::string_view::npos; });
    std::string css = KRectangleBase::DoGenCSS();
    // Example: a family written as Ar"ial ends up as "Arial" inside the quotes.
    css += CssLine("font-family", "\"" + family + "\"");
    css += CssLine("font-size", TypeKeys::GeneralFloatText(s.font.size) + "px");
    if (s.font.style.contains(kit::FontStyle::Italic))
        css += CssLine("font-style", "italic");
    if (s.font.style.contains(kit::FontStyle::Bold))
        css += CssLine("font-weight", "bold");
    css += CssLine("color", WebText::CssColor(s.fontColor));
    // Leading on both axes writes no alignment lines. With vertical Leading only, text-align is
    // enough. Any other vertical alignment switches to a flex box, so that, for example, vertical
    // Center with horizontal Trailing gives align-items:center and justify-content:flex-end.
    if (s.horzAlign != kit::TextAlign::Leading || s.vertAlign != kit::TextAlign::Leading) {
        if (s.vertAlign == kit::TextAlign::Leading) {
            css += CssLine("text-align", AlignWord(s.horzAlign));
        } else {
            css += CssLine("display", "flex");
            css += CssLine("align-items", FlexWord(s.vertAlign));
            css += CssLine("justify-content", FlexWord(s.horzAlign));
        }
    }
    // Any trimming other than None becomes an ellipsis. No wrapping becomes nowrap.
    if (s.trimming != kit::TextTrimming::None)
        css += "\r\ttext-overflow:ellipsis;";
    if (!s.wordWrap)
        css += "\r\twhite-space:nowrap;";
    return css;
}

// --- Memo

KMemoModel::KMemoModel(scene::SceneRuntime& runtime, kit::meta::Object* owner, uKdMemo::TkdMemo& element)
    : KRectangleBase(runtime, owner, &element), txt(element) {
    SetAllowDragSkin(false);
    // Each tracked edit of the memo goes to TextChanged, which may save the note.
    txt.onChangeTracking = [this](kit::Control&) { TextChanged(); };
}

KMemoModel::~KMemoModel() {
    // The callback captures this, so it is cleared before the model goes away.
    txt.onChangeTracking = nullptr;
}

void KMemoModel::SetProperty(std::string_view name, const kit::meta::Value& value) {
    const std::string text = ValueText(value);
    // The current font is copied, one field is changed, and the whole font is set back, so the
    // other fields are kept.
    kit::Font font = txt.font();
    if (kStrings::eq(name, "fontStyle")) {
        font.style = kStrings::StrToFontStyles(text);
        txt.setFont(font);
    } else if (kStrings::eq(name, "fontFamily")) {
        font.family = text;
        txt.setFont(font);
    } else if (kStrings::eq(name, "fontSize")) {
        font.size = KScreen::pix2dip(kStrings::kstrtofloat(text, 12));
        txt.setFont(font);
    } else if (kStrings::eq(name, "fontColor")) {
        txt.setFontColor(kStrings::StringToAlphaColor(text, kWhite));
    } else if (kStrings::eq(name, "text")) {
        txt.setText(text);
    } else if (kStrings::eq(name, "trimming")) {
        // Trimming and the two alignments are only stored here; SavePropertys writes them back.
        FTrimming = kStrings::kstrtoint(text, 0);
    } else if (kStrings::eq(name, "hAlign")) {
        FHAlign = kStrings::kstrtoint(text, 1);
    } else if (kStrings::eq(name, "vAlign")) {
        FVAlign = kStrings::kstrtoint(text, 1);
    } else if (kStrings::eq(name, "wordWrap")) {
        txt.setWordWrap(kStrings::kstrtobool(text, false));
    } else if (kStrings::eq(name, "IsNote")) {
        FIsNote = kStrings::kstrtobool(text, false);
    } else if (kStrings::eq(name, "NoteFileName")) {
        // The name is only stored here. InitFinished and SaveNote turn it into a path.
        FNoteFileName = text;
    } else {
        KRectangleBase::SetProperty(name, value);
    }
}

void KMemoModel::SavePropertys(KJson::Json& node) {
    setBindJs(node, "text", "", txt.text());
    SaveFontKeys(*this, node, txt.font(), txt.fontColor(), kMemoFontSize);
    KJson::setJs(node, "hAlign", FHAlign, 1);
    KJson::setJs(node, "vAlign", FVAlign, 1);
    KJson::setJs(node, "trimming", FTrimming, 0);
    KJson::setJs(node, "wordWrap", txt.isWordWrap(), true);
    KJson::setJs(node, "IsNote", FIsNote, false);
    KRectangleBase::SavePropertys(node);
    // allowDragSkin comes after the rectangle keys, with false as its default.
    KJson::setJs(node, "allowDragSkin", AllowDragSkin(), false);
}

void KMemoModel::SaveScaleValue() {
    KRectangleBase::SaveScaleValue();
    RecordScaleValue(kMemoFontSize);
}

void KMemoModel::InitFinished() {
    // Edits made from here on count as user edits and can save the note.
    m_loading = false;
    if (!FIsNote)
        return;
    // Without a stored name, the default name is used.
    const std::string name = FNoteFileName.empty() ? DefaultNoteFileName() : FNoteFileName;
    const std::string path = NoteFilePath(name);
    // No usable path, or no file yet, leaves the text from the scene in place.
    if (path.empty() || !FileIO::FileExists(path))
        return;
    if (std::optional<std::string> text = FileIO::ReadBytes(path)) {
        // Both flags stay set while the file's text is applied, so TextChanged does not write the
        // same text straight back to the file.
        IsIniting = true;
        m_loading = true;
        txt.setText(*text);
        m_loading = false;
        IsIniting = false;
    }
}

// A name from the scene or the settings that is not a plain file name (a folder, "..", a device,
// a name Windows would change) would put the note elsewhere than the theme's data folder: it is
// not used.
std::string KMemoModel::NoteFilePath(std::string_view fileName) {
    // Spaces around the name are dropped before the check, so " a.txt" and "a.txt" are the same
    // file.
    const std::string name = kStrings::Trim(fileName);
    if (!DataPath::IsSafeDataFileName(name))
        return {};
    const std::string folder = GetThemeDataPath();
    // A blank theme data folder gives an empty path, which both callers treat as "no note file".
    if (kStrings::Trim(folder).empty())
        return {};
    return FileIO::WithTrailingDelimiter(folder) + name;
}

void KMemoModel::TextChanged() {
    // Only note memos save, and never while their text is being loaded.
    if (FIsNote && !m_loading && !IsIniting)
        SaveNote();
}

void KMemoModel::SaveNote() {
    // An empty or refused name is replaced with the default and stored in the settings, so the
    // next start reads the same file.
    if (NoteFilePath(FNoteFileName).empty()) {
        FNoteFileName = DefaultNoteFileName();
        setIni("NoteFileName", FNoteFileName, "");
        saveIni();
    }
    const std::string path = NoteFilePath(FNoteFileName);
    if (path.empty())
        return;
    // The theme's data folder is created on first save if it does not exist.
    const std::string folder = FileIO::WithTrailingDelimiter(GetThemeDataPath());
    if (!FileIO::DirectoryExists(folder))
        FileIO::CreateDirectoryTree(folder);
    // The whole text is written atomically to the note file.
    FileIO::WriteBytesAtomic(path, txt.text());
}

// "note_" + the element's name, or the time to the millisecond for an unnamed memo.
std::string KMemoModel::DefaultNoteFileName() const {
    // Example: a memo named Memo1 gets note_Memo1.txt.
    const std::string name = kStrings::Trim(ElementName());
    if (!name.empty())
        return "note_" + name + ".txt";
    const KDateTime::Platform& platform = KDateTime::CurrentPlatform();
    const double unixNow = platform.unixNow();
    // The platform's UTC offset at this moment is added, so the stamp is in local time.
    const double local =
        unixNow + static_cast<double>(platform.utcOffsetAt(static_cast<std::int64_t>(unixNow)));
    // The stamp runs from the year down to the milliseconds, which gives unnamed memos distinct
    // names.
    const std::string stamp = DateTimeFormat::FormatDateTime(
        "yyyymmddhhnnsszzz", DateTimeFormat::Decode(KDateTime::UnixToDateTime(local)), {});
    return "note_" + std::string(stamp) + ".txt";
}

} // namespace VisualTypes
