// The scene object base over a real element in our scene container: attributes set by name and
// saved back with defaults left out, bindings that follow their data source and are saved as
// templates, the scale kept apart from the design values, commands at once and delayed, the
// object's settings, and the web export of the base.
#include "scene/model/UKObject.h"

#include "kit/widgets/Text.h"
#include "scene/host/SceneContainer.h"
#include "scene/runtime/ManualSceneRuntime.h"
#include "scene/model/WebText.h"
#include "shared/KConfigIni.h"
#include "tests/scene/host/SceneHostTypes.h"
#include "tests/shared/CommaDecimalLocale.h"
#include "tests/shared/TempFolder.h"

#include <gtest/gtest.h>
#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

using KJson::Json;
using UKObject::KObjectBase;

Json parse(const std::string& text) {
    KJson::ParseResult parsed = KJson::Parse(text);
    EXPECT_TRUE(parsed.tree) << parsed.error << " in " << text;
    return parsed.tree ? *parsed.tree : Json();
}

// A model as the visual ones are made: its width and left edge scale, and it saves its text
// (through setBindJs), width and left edge (as design values), defaults left out.
class TextModel : public KObjectBase {
public:
    // The base drives the given kit::Text, and the model holds a reference to it, so the text must
    // outlive the model.
    TextModel(scene::SceneRuntime& runtime, kit::meta::Object* owner, kit::Text& text)
        : KObjectBase(runtime, owner, &text), m_text(text) {}

    // Adds Width and Position.X to the values the base records as design values, so these are the
    // ones a scale multiplies.
    void SaveScaleValue() override {
        KObjectBase::SaveScaleValue();
        RecordScaleValue("Width");
        RecordScaleValue("Position.X");
    }
    // The base writes the name first. setBindJs writes the template when the text is bound,
    // otherwise the text itself, with an empty text left out. Width and x are written as design
    // values and left out at 0.
    void SavePropertys(Json& node) override {
        KObjectBase::SavePropertys(node);
        setBindJs(node, "text", "", m_text.text());
        KJson::setJs(node, "width", designValue("width"), 0);
        KJson::setJs(node, "x", designValue("position.x"), 0);
    }

private:
    // Rounds the recorded design value. A path never recorded reads as 0, which SavePropertys then
    // leaves out.
    int designValue(std::string_view path) const {
        return static_cast<int>(std::lround(ScaleValue(path).value_or(0)));
    }
    kit::Text& m_text;
};

struct KObjectBaseTest : ::testing::Test {
    // The element's name is what saves, settings sections and web ids show for the object.
    KObjectBaseTest() { text->setName("caption"); }

    Json saved() {
        Json node = Json::object();
        model->SavePropertys(node);
        return node;
    }
    // The container owns the clock, so the returned reference stays valid until clearScene frees
    // it.
    scenetest::TestClock& addClock(const std::string& name) {
        auto clock = std::make_unique<scenetest::TestClock>(rt.runtime(), &container);
        clock->SetName(name);
        return static_cast<scenetest::TestClock&>(container.addComponent(name, std::move(clock)));
    }

    scene::ManualSceneRuntime rt;
    scene::SceneContainer container{rt.runtime()};
    std::unique_ptr<kit::Text> text = std::make_unique<kit::Text>();
    // The model is declared after text and container, so it is destroyed before them.
    std::unique_ptr<TextModel> model = std::make_unique<TextModel>(rt.runtime(), &container, *text);
};

TEST_F(KObjectBaseTest, AttributesAreSetByNameAndSavedWithDefaultsLeftOut) {
    // Member names are matched trimmed and in any case. x 12.7 rounds to the left edge 13, and
    // "name" does not rename the element.
    model->LoadAttr(parse(R"({"type": "Text", " Measure ": "cpu", "METERS": 1, "meter": "x", "name": "renamed",
                              "Text": "Hello", "width": 120, "x": 12.7, "Opacity": 0.5, "Visible": false})"));
    EXPECT_EQ(text->text(), "Hello");
    EXPECT_FLOAT_EQ(text->width(), 120);
    EXPECT_FLOAT_EQ(text->position().x(), 13) << "x is the whole-number left edge";
    EXPECT_FLOAT_EQ(text->opacity(), 0.5f);
    EXPECT_FALSE(text->isVisible());
    EXPECT_EQ(text->name(), "caption") << "the host names the element, never its attributes";
    // The six attributes are name, Text, width, x, Opacity and Visible.
    EXPECT_EQ(model->attrMap.size(), 6u) << "type, measure, meters and meter are no attributes";
    EXPECT_FALSE(model->IsIniting);

    // Opacity and Visible are not saved, because neither this model nor the base writes them.
    EXPECT_EQ(saved(), parse(R"({"name": "caption", "text": "Hello", "width": 120, "x": 13})"));
    model->LoadAttr(parse(R"({"Text": ""})"));
    EXPECT_EQ(saved(), parse(R"({"name": "caption", "width": 120, "x": 13})")) << "an empty text is left out";
}

TEST_F(KObjectBaseTest, ABoundPropertyFollowsItsSourceAndIsSavedAsItsTemplate) {
    scenetest::TestClock& clock = addClock("clock");
    // A placeholder with spaces inside its braces names the same label, and one source is bound
    // however many placeholders name it.
    model->LoadAttr(parse(R"({"text": "${clock.Time} and ${ clock.Time }, ${clock.None}.", "width": 80})"));
    EXPECT_EQ(text->text(), "") << "empty until the source publishes";
    EXPECT_EQ(model->BoundSourceCount(), 1u) << "one source, however many placeholders name it";

    clock.InitFinished();
    // The clock publishes on its first tick after InitFinished, and 20 ms is enough to reach it.
    rt.advance(20);
    EXPECT_EQ(text->text(), "12:00 and 12:00, .") << "a label the source lacks is empty";
    EXPECT_EQ(saved(), parse(R"({"name": "caption", "text": "${clock.Time} and ${ clock.Time }, ${clock.None}.",
                                 "width": 80})"));

    // Binding to a plain value drops the template and also takes the model off the clock's bind
    // list.
    model->BindToDataSource("Text", "plain");
    EXPECT_EQ(model->BoundTemplate("text"), nullptr) << "a plain value unbinds the property";
    EXPECT_TRUE(clock.BindList().empty());
}

TEST_F(KObjectBaseTest, ASourceThatGoesFirstIsForgottenHoweverManyPlaceholdersNamedIt) {
    addClock("clock");
    model->LoadAttr(parse(R"({"text": "${clock.Time}${clock.Time}${clock.Time}"})"));
    ASSERT_EQ(model->BoundSourceCount(), 1u);
    // clearScene frees the clock, which tells the model only once, even though three placeholders
    // named it.
    container.clearScene(); // frees the source, which tells the model once
    EXPECT_EQ(model->BoundSourceCount(), 0u);
    // Destroying the model afterwards must not try to unbind from the freed clock.
    model.reset(); // must not reach the freed source
}

TEST_F(KObjectBaseTest, ATemplateWhoseSourceIsMissingOrNoDataSourceBindsNothingButIsKept) {
    container.addComponent("other", std::make_unique<scenetest::TestSource>(rt.runtime(), &container));
    scenetest::TestClock& clock = addClock("clock");
    // "nowhere" is missing and "other" is not a data source, so the template binds nothing, not
    // even the valid clock. Saving still writes the template unchanged.
    model->LoadAttr(parse(R"({"text": "${nowhere.Time} ${other.Time} ${clock.Time}"})"));
    EXPECT_EQ(model->BoundSourceCount(), 0u) << "a component that is not a data source ends the template's binding";
    EXPECT_TRUE(clock.BindList().empty());
    EXPECT_EQ(saved()["text"], "${nowhere.Time} ${other.Time} ${clock.Time}");
}

TEST_F(KObjectBaseTest, TheScaleAppliesToTheDesignValuesWhichAreWhatIsSaved) {
    model->LoadAttr(parse(R"({"width": 100, "x": 20})"));
    // The scale multiplies the design values: width 100 × 1.5 = 150 and x 20 × 1.5 = 30.
    model->SetWinScale(1.5f);
    EXPECT_FLOAT_EQ(text->width(), 150);
    EXPECT_FLOAT_EQ(text->position().x(), 30);
    const Json atDesign = parse(R"({"name": "caption", "width": 100, "x": 20})");
    EXPECT_EQ(saved(), atDesign) << "saved at 150 %";

    // Loading at a scale records the loaded values as design values before scaling. The width is
    // therefore 150 again, not 100 × 1.5 × 1.5 = 225.
    model->LoadAttr(parse(R"({"width": 100, "x": 20})"));
    EXPECT_FLOAT_EQ(text->width(), 150) << "loading again at 150 % does not compound";
    model->LoadAttr(parse(R"({"Opacity": 0.5})"));
    EXPECT_FLOAT_EQ(text->width(), 150) << "nor does loading other attributes";
    EXPECT_EQ(saved(), atDesign);

    // Each scale multiplies the design values, not the current ones: 100 × 2 = 200. A scale of 1
    // brings back 100 and 20.
    model->SetWinScale(2.0f);
    EXPECT_FLOAT_EQ(text->width(), 200) << "each scale starts from the design";
    model->SetWinScale(1.0f);
    EXPECT_FLOAT_EQ(text->width(), 100) << "back to 1 restores the design";
    EXPECT_FLOAT_EQ(text->position().x(), 20);

    model->SetWinScale(1.5f);
    // SetScaleValue takes design units and matches the name in any case, so 60 × 1.5 gives 90 on
    // screen while 60 is saved.
    EXPECT_TRUE(model->SetScaleValue("WIDTH", 60)) << "a command sizes the element in design units";
    EXPECT_FLOAT_EQ(text->width(), 90);
    EXPECT_EQ(saved()["width"], 60);
    // A scale of zero or below is ignored, and the previous 1.5 stays.
    model->SetWinScale(0.0f);
    EXPECT_FLOAT_EQ(model->WinScale(), 1.5f) << "a scale that is not positive is refused";
}

TEST_F(KObjectBaseTest, CommandsRunAtOnceOrWhenDueAndNotForAnObjectGoneMeanwhile) {
    std::vector<std::string> calls;
    // The container's onCall hook records the target of each script call.
    container.onCall = [&](std::string_view target, kit::meta::Object*) { calls.emplace_back(target); };
    // A delay of 0 runs the command at once. "Script" matches in any case, and the target
    // parameter names what to call.
    EXPECT_TRUE(model->DoDelayCmd(nullptr, "Script", {{"target", "now"}}, 0));
    EXPECT_FALSE(model->DoCmd(nullptr, "move", {{"target", "x"}})) << "not a word of the base";
    EXPECT_EQ(calls, std::vector<std::string>{"now"});

    // The delay is 0.5 s: the command has not run after 400 ms and has run after 600 ms.
    model->DoDelayCmd(nullptr, "script", {{"target", "later"}}, 0.5f);
    rt.advance(400);
    EXPECT_EQ(calls.size(), 1u) << "not due yet";
    rt.advance(200);
    EXPECT_EQ(calls, (std::vector<std::string>{"now", "later"}));

    model->DoDelayCmd(nullptr, "script", {{"target", "orphan"}}, 0.5f);
    // A delayed command still pending when its model is destroyed never runs.
    model.reset();
    rt.advance(1000);
    EXPECT_EQ(calls.size(), 2u) << "the command of an object removed before it was due does nothing";
}

TEST_F(KObjectBaseTest, ActionsRunThroughTheContainerOutsideEditMode) {
    std::vector<std::pair<kit::meta::Object*, std::string>> actions;
    container.onAction = [&](kit::meta::Object* sender, std::string_view action) { actions.emplace_back(sender, action); };
    // The element, not the model, is passed as the sender. An empty action name runs nothing, and
    // edit mode stops actions.
    model->DoAction("onClick");
    model->DoAction("");
    model->IsEditMode = true;
    model->DoAction("onHover");
    ASSERT_EQ(actions.size(), 1u);
    EXPECT_EQ(actions[0], (std::pair<kit::meta::Object*, std::string>{text.get(), "onClick"}));
}

struct KObjectSettingsTest : KObjectBaseTest {
    // Each settings test opens a store in a temporary file and closes it afterwards.
    KObjectSettingsTest() { KConfigIni::Initconfig(file); }
    ~KObjectSettingsTest() override { KConfigIni::Closeconfig(); }
    // saveIni writes the store to its file, and Initconfig reads that file back, so the checks see
    // what was actually stored.
    void reopen() {
        ASSERT_TRUE(model->saveIni());
        KConfigIni::Initconfig(file);
    }

    TempFolder temp;
    // The temporary folder is declared before the file, so the path is built from a folder that
    // already exists.
    const std::string file = temp / "config.ini";
};

TEST_F(KObjectSettingsTest, SettingsAreStoredInTheObjectsSectionAndReadBack) {
    model->setIni("title", "Mail", "");
    model->setIni("count", 3, 0);
    model->setIni("visible", false, true);
    model->setIni("zoom", 1.25f, 1.0f);
    model->setIni("angle", 90.0f, 0.0f);
    model->setIni("kept", "same", "same");
    // A memo's CRLF is stored as a literal \r\n, and getMemo turns it back into line breaks.
    model->setMemo("note", "first line\r\nsecond line");
    reopen();
    EXPECT_EQ(KConfigIni::getConfigSec("caption"),
              "title=Mail\r\ncount=3\r\nvisible=0\r\nzoom=1.25\r\nangle=90\r\nnote=first line\\r\\nsecond line\r\n")
        << "a value equal to its default is not stored";
    EXPECT_EQ(model->getIni("title", ""), "Mail");
    EXPECT_EQ(model->getIni("count", 0), 3);
    EXPECT_FALSE(model->getIni("visible", true));
    EXPECT_FLOAT_EQ(model->getIni("zoom", 1.0f), 1.25f);
    EXPECT_EQ(model->getMemo("note", ""), "first line\r\nsecond line");

    // An id prefixes the section name, joined with "_".
    model->id = "desk1";
    model->setIni("title", "Other", "");
    EXPECT_EQ(KConfigIni::getConfigSec("desk1_caption"), "title=Other\r\n") << "an id prefixes the section";

    // An element without a name writes nothing into a blank section.
    kit::Text unnamed;
    TextModel unnamedModel(rt.runtime(), &container, unnamed);
    unnamedModel.setIni("title", "Shared", "");
    EXPECT_EQ(KConfigIni::getConfigSec(""), "") << "an unnamed object shares no blank section";
}

TEST_F(KObjectSettingsTest, NumbersAreWrittenWithAPointWhateverTheLocale) {
    // The comma-decimal locale holds for this test only. The stored float keeps a point and two
    // decimals, and CssColor also writes a point.
    const CommaDecimalLocale comma;
    model->setIni("zoom", 1.5f, 1.0f);
    EXPECT_EQ(KConfigIni::getConfigSec("caption"), "zoom=1.50\r\n") << "two decimals, as the store keeps floats";
    EXPECT_FLOAT_EQ(model->getIni("zoom", 1.0f), 1.5f);
    EXPECT_EQ(WebText::CssColor(kit::MakeColor(0, 0, 0, 128)), "rgba(0,0,0,0.502)");
}

TEST_F(KObjectSettingsTest, SettingsOverrideTheAttributesInDesignUnits) {
    // LoadConfig lets stored settings override the scene's attributes. The stored Width 80 is a
    // design value, so it shows as 80 × 1.5 = 120, the text keeps its spaces, and a stored name
    // does not rename the element.
    model->LoadAttr(parse(R"({"width": 100, "Text": "from the scene"})"));
    model->SetWinScale(1.5f);
    model->setIni("Width", 80, 0);
    model->setIni("Text", " padded ", "");
    model->setIni("name", "renamed", "");
    model->LoadConfig();
    EXPECT_EQ(text->text(), " padded ") << "as the store reads it";
    EXPECT_FLOAT_EQ(text->width(), 120) << "a stored width is a design value";
    EXPECT_EQ(text->name(), "caption");
    EXPECT_EQ(saved()["width"], 80);
    EXPECT_FALSE(model->IsIniting);
}

TEST_F(KObjectBaseTest, TheWebExportOfTheBaseEscapesTheName) {
    // BeginGenerateWeb fills web.html and web.css from the element's name, and GetEndGenerateWeb
    // gives the closing tag.
    model->BeginGenerateWeb();
    EXPECT_EQ(model->web.html, R"(<div id="caption"  >)");
    EXPECT_EQ(model->web.css, "#caption { \r }");
    EXPECT_EQ(model->GetEndGenerateWeb(), "</div>");

    // In the id this name is html-escaped. In the selector each quote, ">" and "<" and the space
    // gets a backslash.
    text->setName(R"(x"><script>1 a)");
    model->BeginGenerateWeb();
    EXPECT_EQ(model->web.html, R"(<div id="x&quot;&gt;&lt;script&gt;1 a"  >)");
    EXPECT_EQ(model->web.css, "#x\\\"\\>\\<script\\>1\\ a { \r }");
}

TEST(WebTextTest, CssColoursTakeTheirAlphaFromZeroToOne) {
    // Alpha is divided by 255 and written with at most three decimals: 128 / 255 = 0.50196 gives
    // 0.502, while 255 gives 1 and 0 gives 0.
    const std::vector<std::pair<kit::AlphaColor, std::string>> cases = {
        {kit::MakeColor(255, 0, 0, 255), "rgba(255,0,0,1)"},
        {kit::MakeColor(16, 32, 48, 128), "rgba(16,32,48,0.502)"},
        {kit::MakeColor(1, 2, 3, 0), "rgba(1,2,3,0)"},
    };
    for (const auto& [color, css] : cases)
        EXPECT_EQ(WebText::CssColor(color), css);
    // A leading digit is written as a hex escape followed by a space: "9" becomes "\39 ".
    EXPECT_EQ(WebText::CssIdent("9lives"), "\\39 lives") << "an identifier cannot start with a digit";
}

} // namespace
