/*
 * Implements the scene object base, which connects an element's JSON, settings, bindings, scaling
 * and web export. LoadAttr keeps the attributes in an ordered, case-insensitive map.
 * UpdatePropertys then restores the design values, applies each attribute as a property (binding
 * the templated ones), records the new design values and scales them. LoadConfig runs the same
 * restore, record and apply sequence around the settings section. The state these steps share is
 * scaleValueMap (design values by path), bindDsList (bound sources, each with a liveness token)
 * and bindDesignValueMap (templates by property).
 */
#include "scene/model/UKObject.h"

#include "kit/meta/Declare.h"
#include "kit/ui/Control.h"
#include "scene/host/BindTemplate.h"
#include "scene/host/SceneBinding.h"
#include "scene/model/WebText.h"
#include "scene/runtime/KTimer.h"
#include "scene/runtime/SceneRuntime.h"
#include "scene/sources/uKdDataSource.h"
#include "shared/KConfigIni.h"
#include "shared/KRtti.h"
#include "shared/TextCase.h"
#include "shared/kStrings.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace UKObject {

using KJson::Json;
using kit::meta::Value;

namespace {

// Members of a scene entry that name its type or data source, never a property.
bool isEntryMember(std::string_view key) {
    return kStrings::eq(key, "meters") || kStrings::eq(key, "type") || kStrings::eq(key, "meter") ||
           kStrings::eq(key, "measure");
}

// An attribute as a property value: whole numbers, fractions and Booleans as such, the rest as
// its text (objects and arrays as JSON).
Value attrValue(const Json& value) {
    if (value.is_boolean())
        return value.get<bool>();
    // An unsigned number above the int64 maximum is read as a double, since reading it as int64
    // would wrap: 2^63 would turn negative.
    if (value.is_number_unsigned() && value.get<std::uint64_t>() > std::numeric_limits<std::int64_t>::max())
        return value.get<double>();
    if (value.is_number_integer())
        return value.get<std::int64_t>();
    if (value.is_number_float())
        return value.get<double>();
    return KJson::ValueText(value);
}

std::string replaceAll(std::string text, std::string_view from, std::string_view to) {
    // The search resumes after the inserted text, so a replacement that contains the searched text
    // is not replaced again. Replacing "\n" by kMemoLineBreak in "a\nb" gives "a\\r\\nb".
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

// Four characters: backslash, 'r', backslash, 'n'.
constexpr std::string_view kMemoLineBreak = "\\r\\n";

} // namespace

bool StrContainTag(std::string_view text) {
    return BindTemplate::ContainsTag(text);
}

KObjectBase* KObjectOf(kit::meta::Object* object) {
    // The cast is needed because IKObjectIntf is a side interface of the object. A null object
    // also gives nullptr.
    auto* intf = dynamic_cast<IKObjectIntf*>(object);
    return intf ? intf->GetKObj() : nullptr;
}

// --- TAttrMap

void TAttrMap::set(std::string_view key, Value value) {
    // The lower-cased key maps to the entry's position. A repeated key in any case, such as
    // "Width" and then "width", overwrites the value but keeps the first spelling and position.
    const auto [at, added] = m_index.try_emplace(TextCase::AsciiLower(key), m_entries.size());
    if (added)
        m_entries.emplace_back(std::string(key), std::move(value));
    else
        m_entries[at->second].second = std::move(value);
}

const Value* TAttrMap::find(std::string_view key) const {
    const auto at = m_index.find(TextCase::AsciiLower(key));
    // The returned pointer points into the vector, so it is valid only until the next set or
    // clear.
    return at == m_index.end() ? nullptr : &m_entries[at->second].second;
}

void TAttrMap::clear() {
    m_entries.clear();
    m_index.clear();
}

bool PathLess::operator()(std::string_view a, std::string_view b) const {
    // Only 'A' to 'Z' are lowered, so "Left" and "left" are the same key in scaleValueMap.
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                        [&](char x, char y) { return lower(x) < lower(y); });
}

// --- Construction

const kit::meta::ClassInfo& KObjectBase::staticClass() noexcept {
    using namespace kit::meta;
    // The meta table through which the designer and KRtti reach these properties. "name" is routed
    // to ElementName and SetElementName.
    static constexpr PropInfo props[] = {
        prop<&KObjectBase::OnLoad, &KObjectBase::SetOnLoad>("OnLoad"),
        prop<&KObjectBase::WinScale, &KObjectBase::SetWinScale>("WinScale"),
        prop<&KObjectBase::BindingDataSource, &KObjectBase::SetBindingDataSource>("BindingDataSource"),
        prop<&KObjectBase::ElementName, &KObjectBase::SetElementName>("name"),
    };
    static_assert(validTable(props));
    static constexpr ClassInfo info{"KObjectBase", nullptr, props};
    return info;
}

// Each interface is queried from the owner once and may be null; every later use checks for that.
KObjectBase::KObjectBase(scene::SceneRuntime& runtime, kit::meta::Object* owner, kit::meta::Object* element)
    : obj(element), kOwner(owner), iw(UKIntf::QueryOwner<UKIntf::IKContainerIntf>(owner)),
      ids(UKIntf::QueryOwner<UKIntf::IKDataSourceIntf>(owner)), ia(UKIntf::QueryOwner<UKIntf::IKAppIntf>(owner)),
      ic(UKIntf::QueryOwner<UKIntf::IKCMDIntf>(owner)), m_runtime(runtime) {
    // Inside this constructor only the base InitAllEvents can run.
    ResetEvents();
}

KObjectBase::~KObjectBase() {
    // The liveness ends first, so queued delayed commands holding CmdAliveToken see the object as
    // gone. Sources that are already gone are skipped by their token.
    m_life.end();
    for (const BoundSource& bound : bindDsList)
        if (bound.alive.isAlive())
            bound.source->RemoveBinding(this);
}

void KObjectBase::ResetEvents() {
    Events.clear();
    InitAllEvents();
}

// --- Virtual operations

void KObjectBase::PaintChanged(kit::meta::Object*) {}

void KObjectBase::InitAllEvents() {
    Events.emplace_back("onLoad");
}

void KObjectBase::SaveScaleValue() {
    scaleValueMap.clear();
}

void KObjectBase::ApplyScale() {
    // Each design value is multiplied by the scale: 100 at WinScale 1.5 sets 150.
    for (const auto& [path, value] : scaleValueMap)
        setScaled(path, value * FWinScale);
}

void KObjectBase::LoadAttr(const Json& node) {
    IsIniting = true;
    // Only the attributes of the last LoadAttr remain. A node that is not an object leaves the map
    // empty and skips UpdatePropertys.
    attrMap.clear();
    if (node.is_object()) {
        for (const auto& [key, value] : node.items()) {
            // The checks run in this order, so DoLoadAttrItem never sees an entry member or a
            // skipped name.
            if (isEntryMember(key) || IsSkipProperty(key) || DoLoadAttrItem(key, value))
                continue;
            attrMap.set(key, attrValue(value));
        }
        UpdatePropertys();
    }
    IsIniting = false;
}

bool KObjectBase::DoLoadAttrItem(std::string_view, const Json&) {
    return false;
}

bool KObjectBase::IsSkipProperty(std::string_view) {
    return false;
}

void KObjectBase::LoadPropertys() {
    if (!obj)
        return;
    for (const auto& [key, value] : attrMap) {
        const auto* text = std::get_if<std::string>(&value);
        // A template is bound first and its property set empty. The real value arrives later
        // through UpdateBindingValue once a source sends one.
        if (text && StrContainTag(*text)) {
            BindToDataSource(key, *text);
            SetProperty(key, Value{std::string()});
        } else {
            SetProperty(key, value);
        }
    }
}

void KObjectBase::SetProperty(std::string_view name, const Value& value) {
    if (obj && !kStrings::eq(name, "name"))
        KRtti::KSetPropValue(obj, name, value);
}

void KObjectBase::SavePropertys(Json& node) {
    if (obj)
        KJson::setJs(node, "name", ElementName(), "");
}

bool KObjectBase::DoDelayCmd(kit::meta::Object* sender, std::string_view cmd, const UKIntf::TCmdParams& params,
                             float delay) {
    // The negated test also catches NaN, so a NaN delay runs the command at once.
    if (!(delay > 0))
        return DoCmd(sender, cmd, params);
    // Returns true once the command is queued, whether or not it will be handled later.
    m_runtime.delayCmds.DelayDoCmd(sender, delay, this, cmd, params);
    return true;
}

bool KObjectBase::DoCmd(kit::meta::Object* sender, std::string_view cmd, const UKIntf::TCmdParams& params) {
    if (!kStrings::eq(cmd, "script"))
        return false;
    const auto target = params.find("target");
    // "script" counts as handled even without a container or a target.
    if (iw && target != params.end() && !target->second.empty())
        iw->Call(target->second, sender);
    return true;
}

std::string KObjectBase::GetCmdList() {
    return {};
}

std::string KObjectBase::GetPropList() {
    return {};
}

bool KObjectBase::IsAnimationCmd(std::string_view) {
    // The base treats every command as an animation command.
    return true;
}

void KObjectBase::SetBindingValue(std::string_view, std::string_view) {}

void KObjectBase::LoadConfig() {
    if (!hasConfigSection())
        return;
    IsIniting = true;
    // Setting values are applied to the unscaled element, then recorded as design values and
    // scaled. For example, a setting Left=100 at scale 2 records 100 and leaves the element at
    // 200.
    RestoreDesignValues();
    for (const auto& [name, value] : KConfigIni::getConfigSecValues(GetConfigSecName()))
        SetProperty(name, Value{value});
    SaveScaleValue();
    ApplyScale();
    IsIniting = false;
}

void KObjectBase::InitFinished() {}

std::string KObjectBase::getIni(std::string_view ident, std::string_view def) {
    return KConfigIni::getconfig(GetConfigSecName(), ident, def);
}

int KObjectBase::getIni(std::string_view ident, int def) {
    return KConfigIni::getconfig(GetConfigSecName(), ident, def);
}

bool KObjectBase::getIni(std::string_view ident, bool def) {
    return KConfigIni::getconfig(GetConfigSecName(), ident, def);
}

float KObjectBase::getIni(std::string_view ident, float def) {
    return KConfigIni::getconfig(GetConfigSecName(), ident, def);
}

void KObjectBase::setIni(std::string_view ident, std::string_view value, std::string_view def) {
    // Only the setters check for a section; the getters read whatever GetConfigSecName returns.
    if (hasConfigSection())
        KConfigIni::setconfig(GetConfigSecName(), ident, value, def);
}

void KObjectBase::setIni(std::string_view ident, bool value, bool def) {
    setIni(ident, std::string_view(value ? "1" : "0"), std::string_view(def ? "1" : "0"));
}

void KObjectBase::setIni(std::string_view ident, int value, int def) {
    if (hasConfigSection())
        KConfigIni::setconfig(GetConfigSecName(), ident, value, def);
}

void KObjectBase::setIni(std::string_view ident, float value, float def) {
    // Infinite and NaN values are not stored. The default is formatted the same way, so equal
    // values match as text.
    if (!std::isfinite(value))
        return;
    setIni(ident, std::string_view(kStrings::kfloattostr(value, "00", true)),
           std::string_view(kStrings::kfloattostr(def, "00", true)));
}

std::string KObjectBase::DoGetHtmlTagName() {
    return "div";
}

std::string KObjectBase::DoGetHtmlAttr() {
    return {};
}

std::string KObjectBase::DoGetHtmlContain() {
    return {};
}

std::string KObjectBase::DoGenCSS() {
    return {};
}

std::string KObjectBase::DoGenJS() {
    return {};
}

// --- Host services

std::string KObjectBase::Lang(std::string_view text) {
    // Without the application interface, the text comes back unchanged.
    return ia ? ia->GetLang(text) : std::string(text);
}

std::string KObjectBase::GetRootPath() {
    return ia ? ia->GetRootPath() : std::string();
}

std::string KObjectBase::GetAppPath() {
    return ia ? ia->GetAppPath() : std::string();
}

std::string KObjectBase::GetResPath() {
    return ia ? ia->GetResPath() : std::string();
}

std::string KObjectBase::GetCachePath() {
    return ia ? ia->GetCachePath() : std::string();
}

std::string KObjectBase::GetAppDataPath() {
    return ia ? ia->GetAppDataPath() : std::string();
}

std::string KObjectBase::GetDataPath() {
    return ia ? ia->GetDataPath() : std::string();
}

std::string KObjectBase::GetThemeDataPath() {
    return ia ? ia->GetThemeDataPath() : std::string();
}

std::string KObjectBase::FullPath(std::string_view path) {
    // An empty path is returned as it is, without asking the host.
    return ia && !path.empty() ? ia->FullPath(path) : std::string(path);
}

std::string KObjectBase::ShortPath(std::string_view path) {
    return ia && !path.empty() ? ia->ShortPath(path) : std::string(path);
}

void KObjectBase::DoAction(std::string_view action) {
    if (!IsEditMode && !action.empty() && iw)
        iw->DoAction(obj, action);
}

std::string KObjectBase::GetLabel(std::string_view key) {
    return ids ? ids->GetLabel(key) : std::string();
}

std::string KObjectBase::ParseAllTags(std::string_view text) {
    // Blank or tag-free text is returned unchanged. Each placeholder becomes its label, which is
    // empty when the object has no data source interface.
    if (kStrings::Trim(text).empty() || !StrContainTag(text))
        return std::string(text);
    return BindTemplate::Expand(text, [this](std::string_view tag) { return GetLabel(tag); });
}

// --- Bindings

void KObjectBase::BindToDataSource(std::string_view propertyName, std::string_view valueWithTags) {
    // Earlier bindings of this property are removed from every live source first, so rebinding
    // never doubles them. The sources themselves stay in bindDsList.
    RemoveBindDs(this, propertyName);
    if (!StrContainTag(valueWithTags)) {
        // A plain value drops the stored template, so saving writes the value rather than the old
        // template.
        bindDesignValueMap.erase(TextCase::AsciiLower(propertyName));
        return;
    }
    bindDesignValueMap[TextCase::AsciiLower(propertyName)] = valueWithTags;
    // The template is kept even without a container, so it is still saved although no source is
    // bound.
    if (!iw)
        return;
    for (uKdDataSource::TkdDataSource* source : scene::TemplateSources(*iw, valueWithTags)) {
        source->AddBinding(this, propertyName, valueWithTags);
        addBoundSource(*source);
    }
}

void KObjectBase::addBoundSource(uKdDataSource::TkdDataSource& source) {
    // Each source is listed once, with a liveness token taken when it is first bound.
    const bool known = std::any_of(bindDsList.begin(), bindDsList.end(),
                                   [&](const BoundSource& bound) { return bound.source == &source; });
    if (!known)
        bindDsList.push_back({&source, source.token()});
}

void KObjectBase::RemoveBindDs(kit::meta::Object*, std::string_view propertyName) {
    for (const BoundSource& bound : bindDsList)
        if (bound.alive.isAlive())
            bound.source->RemoveBinding(this, propertyName);
}

const std::string* KObjectBase::BoundTemplate(std::string_view propertyName) const {
    const auto at = bindDesignValueMap.find(TextCase::AsciiLower(propertyName));
    return at == bindDesignValueMap.end() ? nullptr : &at->second;
}

void KObjectBase::UpdateBindingValue(kit::meta::Object*, std::string_view propertyName,
                                     std::string_view valueWithTags) {
    // The whole template is expanded again on each update: "${ds.t} °C" with the label "21" sets
    // "21 °C".
    if (obj)
        SetProperty(propertyName, Value{ParseAllTags(valueWithTags)});
}

void KObjectBase::RemoveBindDs(kit::meta::Object* sender) {
    // Pointers are compared, and the entry goes whatever properties it bound, so the destructor
    // never calls this source again.
    std::erase_if(bindDsList, [&](const BoundSource& bound) {
        return static_cast<kit::meta::Object*>(bound.source) == sender;
    });
}

void KObjectBase::setBindJs(Json& node, std::string_view key, std::string_view def, std::string_view value) {
    if (const std::string* bound = BoundTemplate(key))
        KJson::setJs(node, key, *bound, def);
    else
        KJson::setJs(node, key, value, def);
}

void KObjectBase::setBindJs(Json& node, std::string_view key, int def, int value) {
    // A template is written against an empty default, so a bound numeric or Boolean key is written
    // whenever its template is non-empty.
    if (const std::string* bound = BoundTemplate(key))
        KJson::setJs(node, key, *bound, "");
    else
        KJson::setJs(node, key, value, def);
}

void KObjectBase::setBindJs(Json& node, std::string_view key, float def, float value) {
    if (const std::string* bound = BoundTemplate(key))
        KJson::setJs(node, key, *bound, "");
    else
        KJson::setJs(node, key, value, def);
}

void KObjectBase::setBindJs(Json& node, std::string_view key, bool def, bool value) {
    if (const std::string* bound = BoundTemplate(key))
        KJson::setJs(node, key, *bound, "");
    else
        KJson::setJs(node, key, value, def);
}

void KObjectBase::UpdatePropertys() {
    // The order matters. Without the restore, LoadPropertys would write onto scaled values and
    // SaveScaleValue would record scaled numbers as design values.
    RestoreDesignValues();
    LoadPropertys();
    SaveScaleValue();
    ApplyScale();
}

// --- Settings

std::string KObjectBase::getMemo(std::string_view ident, std::string_view def) {
    return replaceAll(getIni(ident, def), kMemoLineBreak, "\r\n");
}

void KObjectBase::setMemo(std::string_view ident, std::string_view value) {
    // Line breaks are normalised before storing: CRLF first, then lone CR, both to LF, then each
    // LF to the four characters. "a\r\nb\rc" is stored as "a\\r\\nb\\r\\nc".
    std::string stored = replaceAll(std::string(value), "\r\n", "\n");
    stored = replaceAll(std::move(stored), "\r", "\n");
    setIni(ident, std::string_view(replaceAll(std::move(stored), "\n", kMemoLineBreak)), std::string_view());
}

bool KObjectBase::saveIni() {
    return KConfigIni::Saveconfig();
}

bool KObjectBase::hasConfigSection() const {
    // A section name made only of white space counts as none.
    return !kStrings::Trim(GetConfigSecName()).empty();
}

std::string KObjectBase::GetConfigSecName() const {
    // With id "main" and name "Memo1" the section is "main_Memo1".
    return kStrings::Trim(id).empty() ? ElementName() : id + "_" + ElementName();
}

// --- Scaling

float KObjectBase::conScale(float value) const {
    return FWinScale != 1.0f ? value * FWinScale : value;
}

int KObjectBase::conScale(int value) const {
    // The scaled value is rounded half away from zero: 15 at scale 1.5 gives 22.5, which becomes
    // 23.
    return FWinScale != 1.0f ? static_cast<int>(std::lround(value * static_cast<double>(FWinScale))) : value;
}

float KObjectBase::conUnScale(float value) const {
    return FWinScale != 1.0f ? value / FWinScale : value;
}

int KObjectBase::conUnScale(int value) const {
    // 23 at scale 1.5 gives 15.33, which rounds to 15.
    return FWinScale != 1.0f ? static_cast<int>(std::lround(value / static_cast<double>(FWinScale))) : value;
}

void KObjectBase::SetWinScale(float scale) {
    // A scale that is not a positive number would lose the design on the next unscaling.
    if (!(scale > 0) || !std::isfinite(scale) || scale == FWinScale)
        return;
    // Scaling always starts from the design values, so repeated scale changes do not accumulate
    // rounding.
    FWinScale = scale;
    ApplyScale();
    PaintChanged(nullptr);
}

void KObjectBase::RecordScaleValue(std::string_view path) {
    const std::optional<Value> value = KRtti::KGetPropValue(obj, path);
    if (!value)
        return;
    // Only double and integer values are recorded; Booleans and text are ignored. A later call
    // with the same path in another case updates the existing entry and keeps its first spelling.
    if (const auto* number = std::get_if<double>(&*value))
        scaleValueMap.insert_or_assign(std::string(path), *number);
    else if (const auto* whole = std::get_if<std::int64_t>(&*value))
        scaleValueMap.insert_or_assign(std::string(path), static_cast<double>(*whole));
}

std::optional<double> KObjectBase::ScaleValue(std::string_view path) const {
    const auto at = scaleValueMap.find(path);
    return at == scaleValueMap.end() ? std::nullopt : std::optional<double>(at->second);
}

bool KObjectBase::SetScaleValue(std::string_view path, double designValue) {
    const auto at = scaleValueMap.find(path);
    if (at == scaleValueMap.end())
        return false;
    at->second = designValue;
    // The element is set through the recorded key's spelling rather than the caller's.
    setScaled(at->first, designValue * FWinScale);
    return true;
}

void KObjectBase::RestoreDesignValues() {
    for (const auto& [path, value] : scaleValueMap)
        setScaled(path, value);
}

void KObjectBase::setScaled(const std::string& path, double value) {
    // The value is always passed as a double, even for integer properties.
    if (obj)
        KRtti::KSetPropValue(obj, path, Value{value});
}

// --- Web export

void KObjectBase::BeginGenerateWeb() {
    const std::string name = ElementName();
    // The name is escaped for the id attribute here and made a CSS identifier below. The opening
    // tag is left unclosed, and the content follows its ">".
    web.html = "<" + DoGetHtmlTagName() + " id=\"" + WebText::HtmlEscape(name) + "\" " + DoGetHtmlAttr() + " >" +
               DoGetHtmlContain();
    web.css = "#" + WebText::CssIdent(name) + " { " + DoGenCSS() + "\r }";
    web.js = DoGenJS();
}

std::string KObjectBase::GetEndGenerateWeb() {
    // DoGetHtmlTagName is called again here, so it must return the same tag both times.
    return "</" + DoGetHtmlTagName() + ">";
}

// --- Name

std::string KObjectBase::ElementName() const {
    return obj ? std::string(obj->objectName()) : std::string();
}

void KObjectBase::SetElementName(std::string_view name) {
    // Only controls and data sources are renamed; any other element ignores the name.
    if (auto* control = dynamic_cast<kit::Control*>(obj))
        control->setName(name);
    else if (auto* source = dynamic_cast<uKdDataSource::TkdDataSource*>(obj))
        source->SetName(name);
}

} // namespace UKObject
