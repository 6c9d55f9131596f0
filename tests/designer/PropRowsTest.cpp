// The property rows of an instance panel: each row kind's descriptor in, its value text out (in
// the descriptor and in the renderer's command), under a comma-decimal locale where the platform
// has one; nothing written or sent by the rows' own set-up; the delayed update.
#include "tests/designer/PropsFixture.h"
#include "designer/props/FmPropColor.h"
#include "designer/props/FmPropNumbers.h"
#include "designer/props/FmPropRows.h"
#include "designer/props/PropValueText.h"
#include "shared/KLang.h"

#include <clocale>
#include <gtest/gtest.h>
#include <locale>

namespace {

using PropsFixture::Props;
using Tessary::TFmAssetItem;
using Json = KJson::Json;

// A locale whose decimal point is "," for the C library and the C++ streams, while the test runs.
class CommaLocale {
public:
    // setlocale with nullptr only queries the locale; the name is copied because the returned
    // string may be overwritten by the next setlocale call.
    CommaLocale() : m_c(std::setlocale(LC_ALL, nullptr)) {
        // Locale names differ between platforms, so the first name the C library accepts wins.
        for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "German_Germany.1252", "German"}) {
            if (std::setlocale(LC_ALL, name)) {
                m_active = true;
                break;
            }
        }
        // The C++ global locale is set separately; where that name is unknown the exception is
        // swallowed and the streams stay as they were.
        try {
            std::locale::global(std::locale("de_DE.UTF-8"));
        } catch (const std::exception&) {
        }
    }
    ~CommaLocale() {
        std::setlocale(LC_ALL, m_c.c_str());
        // The C++ side is reset to classic rather than to whatever global locale was set before.
        std::locale::global(std::locale::classic());
    }
    // Reports only whether the C-library switch succeeded.
    bool active() const { return m_active; }

private:
    std::string m_c;
    bool m_active = false;
};

struct RowCase {
    const char* what;
    const char* descriptor; // the instance's only property
    std::function<void(Props&, TFmAssetItem&)> edit;
    const char* value; // "value" after the edit
};

// A short wrapper so that each case names the control type it edits.
template <class T> T& Box(Props& p, TFmAssetItem& panel, const char* name) {
    return p.Find<T>(panel, name);
}

const RowCase kRowCases[] = {
    {"string, every keystroke", R"({"name":"label","kind":"string","value":"a"})",
     [](Props& p, TFmAssetItem& f) { Box<kit::Edit>(p, f, "edValue").userEdited("Grüße, 1.5"); },
     "Grüße, 1.5"},
    {"no kind is a string", R"({"name":"label","value":"a"})",
     [](Props& p, TFmAssetItem& f) { Box<kit::Edit>(p, f, "edValue").userEdited("b"); }, "b"},
    {"combobox stores the item's own text",
     R"({"name":"mode","kind":"combobox","items":"Snow, Rain,Fog","value":"rain"})",
     [](Props& p, TFmAssetItem& f) { Box<Tessary::TKdCombobox>(p, f, "cbValue").setItemIndex(2); }, "Fog"},
    {"vector3", R"({"name":"pos","kind":"vector3","value":"1,2,3"})",
     [](Props& p, TFmAssetItem& f) { Box<kit::NumberBox>(p, f, "nbY").setValue(2.5); }, "1,2.5,3"},
    {"xyz reads a piece that is no number as 0", R"({"name":"pos","kind":"xyz","value":" 1.5 , x ,3"})",
     [](Props& p, TFmAssetItem& f) { Box<kit::NumberBox>(p, f, "nbZ").setValue(-4); }, "1.5,0,-4"},
    {"MinMax", R"({"name":"life","kind":"MinMax","value":"0.5,2"})",
     [](Props& p, TFmAssetItem& f) { Box<kit::NumberBox>(p, f, "nbMax").setValue(10.5); }, "0.5,10.5"},
    {"vector2 keeps its prefix", R"({"name":"dir","kind":"vector2","value":"(Vector2)3,4"})",
     [](Props& p, TFmAssetItem& f) { Box<kit::NumberBox>(p, f, "nbX").setValue(5); }, "(Vector2)5,4"},
    {"vector2 without its prefix reads 0, 0", R"({"name":"dir","kind":"vector2","value":"3,4"})",
     [](Props& p, TFmAssetItem& f) { Box<kit::NumberBox>(p, f, "nbY").setValue(-1.5); }, "(Vector2)0,-1.5"},
    {"number, two decimals", R"({"name":"speed","kind":"number","value":"2.5","rang":"0,100"})",
     [](Props& p, TFmAssetItem& f) { Box<kit::NumberBox>(p, f, "nbValue").setValue(7.5); }, "7.50"},
    {"number, whole without decimals", R"({"name":"speed","kind":"number","value":"2.5"})",
     [](Props& p, TFmAssetItem& f) { Box<kit::NumberBox>(p, f, "nbValue").setValue(3); }, "3"},
    {"number of type integer rounds",
     R"({"name":"max","kind":"number","type":"Integer","rang":"1,99999","value":"1000"})",
     [](Props& p, TFmAssetItem& f) { Box<kit::NumberBox>(p, f, "nbValue").setValue(1234.6); }, "1235"},
    {"percent with its decimals",
     R"({"name":"opacity","kind":"percent","rang":"0,1","decimalDigits":"2","value":"1"})",
     [](Props& p, TFmAssetItem& f) { Box<kit::NumberBox>(p, f, "nbValue").setValue(0.5); }, "0.50"},
    {"percent, whole without decimals",
     R"({"name":"opacity","kind":"percent","rang":"0,1","decimalDigits":"2","value":"0.5"})",
     [](Props& p, TFmAssetItem& f) { Box<kit::NumberBox>(p, f, "nbValue").setValue(1); }, "1"},
    {"percent moved by its bar",
     R"({"name":"opacity","kind":"percent","rang":"0,1","decimalDigits":"2","value":"1"})",
     [](Props& p, TFmAssetItem& f) { Box<kit::TrackBar>(p, f, "tbValue").setValue(0.256f); }, "0.26"},
    {"color from its combo", R"({"name":"tint","kind":"color","value":"10,20,30,40"})",
     [](Props& p, TFmAssetItem& f) {
         Box<uKdComboColorBox::TKdComboColorBox>(p, f, "ccbValue").setColor(kit::MakeColor(1, 2, 3, 4));
     },
     "1,2,3,4"},
    {"color typed as r,g,b is opaque", R"({"name":"tint","kind":"color","value":"10,20,30,40"})",
     [](Props& p, TFmAssetItem& f) {
         // The typed three-part colour is followed by editingEnded before its value is checked;
         // the expected text carries an alpha of 255.
         auto& edit = Box<kit::Edit>(p, f, "edValue");
         edit.userEdited("5, 6, 7");
         edit.editingEnded();
     },
     "5,6,7,255"},
    {"checkbox", R"({"name":"loop","kind":"checkbox","value":"True"})",
     [](Props& p, TFmAssetItem& f) { Box<kit::CheckBox>(p, f, "chkValue").setChecked(false); }, "False"},
    {"checkbox ticked by a click on its title",
     R"({"name":"loop","kind":"checkbox","title":"Loop","value":"False"})",
     [](Props& p, TFmAssetItem& f) {
         auto& title = Box<kit::Label>(p, f, "lbTitle");
         // A real click at 5, 5 inside the title label, converted to window coordinates, so the
         // label's own handling must toggle the box.
         kit::HeadlessWindow::of(p.form).click(title.localToAbsolute({5, 5}));
     },
     "True"},
    {"checkboxLine", R"({"name":"loop","kind":"checkboxLine","value":"no text"})",
     [](Props& p, TFmAssetItem& f) { Box<kit::CheckBox>(p, f, "chkValue").setChecked(false); }, "False"},
    {"button sends the value as it is", R"({"name":"burst","kind":"button","buttonText":"Fire","value":"3"})",
     [](Props& p, TFmAssetItem& f) { Box<kit::Button>(p, f, "btAction").activate(); }, "3"},
};

// Every value text is expected with "." even under the comma locale, so the rows' output must not
// follow the locale.
TEST(PropRows, EachKindWritesItsValueTextAndSendsIt) {
    const CommaLocale comma;
    // Without such a locale the cases still run, in the C locale, after a printed note.
    if (!comma.active())
        std::printf("note: no comma-decimal locale here; the rows run in the C locale\n");
    for (const RowCase& c : kRowCases) {
        SCOPED_TRACE(c.what);
        // A fresh fixture per case, so the sink and the instance start empty each time.
        Props p;
        Json descriptor = Json::parse(c.descriptor);
        auto& panel = p.Panel({{"name", "Snow"}, {"path", "Res\\snow\\"}, {"properties", {descriptor}}});
        ASSERT_EQ(panel.rows().size(), 1u);
        EXPECT_TRUE(p.sink.texts.empty()) << "set-up sends nothing";
        // The whole descriptor is compared, so set-up must not rewrite even a value it reads
        // differently, such as "rain" for "Rain".
        EXPECT_EQ(p.instance["properties"][0], descriptor) << "set-up writes nothing";

        c.edit(p, panel);
        EXPECT_EQ(p.instance["properties"][0]["value"], c.value);
        const std::string name = KJson::getJs(descriptor, "name", "");
        ASSERT_FALSE(p.sink.texts.empty());
        // Only the last command is checked, since an edit may send more than one; "particle1" is
        // Panel's default key.
        EXPECT_EQ(p.sink.texts.back(), "particle1." + name + ":" + c.value);
    }
}

TEST(PropRows, SetUpShowsTheValueInTheKindsControls) {
    Props p;
    auto& panel = p.Panel(
        {{"properties", Json::parse(R"([{"name":"mode","kind":"combobox","items":"Snow,Rain","value":"RAIN"},
                          {"name":"dir","kind":"vector2","value":"(Vector2) 3 , 4"},
                          {"name":"speed","kind":"number","value":"fast"},
                          {"name":"tint","kind":"color","value":"red"},
                          {"name":"loop","kind":"checkbox","value":""},
                          {"name":"opacity","kind":"percent","rang":"0,1","value":"0.25"}])")}});
    // "RAIN" selects the item "Rain", ignoring case.
    EXPECT_EQ(p.Find<Tessary::TKdCombobox>(panel, "cbValue").itemIndex(), 1);
    EXPECT_EQ(p.Find<kit::NumberBox>(panel, "nbX").value(), 3);
    EXPECT_EQ(p.Find<kit::NumberBox>(panel, "nbY").value(), 4);
    // The number row and the percent row both own an "nbValue", so the search is limited to row 2.
    EXPECT_EQ(p.Find<kit::NumberBox>(*panel.rows()[2], "nbValue").value(), 1); // no number reads 1
    EXPECT_EQ(p.Find<kit::Edit>(panel, "edValue").text(), "255,255,255,255");  // no colour: white
    EXPECT_TRUE(p.Find<kit::CheckBox>(panel, "chkValue").isChecked());         // empty reads ticked
    EXPECT_FLOAT_EQ(p.Find<kit::TrackBar>(panel, "tbValue").value(), 0.25f);
    EXPECT_TRUE(p.sink.texts.empty());
}

// The user's language shows in the list and the title; the stored value stays the English item.
TEST(PropRows, AComboShowsTranslatedItemsAndStoresTheEnglishOne) {
    Props p;
    const std::string saved = KLang::LangIniFilePath;
    const std::string german = p.temp / "de.txt";
    // The language file maps the whole items list "Drift,Fall" at once, as well as the title
    // "Mode".
    FileIO::WriteBytesAtomic(german,
                             "[Lang]\r\nLangName=Deutsch\r\nDrift,Fall=Treiben,Fallen\r\nMode=Modus\r\n");
    KLang::InitLangIni(german);
    auto& panel = p.Panel({{"properties",
                            {{{"name", "mode"},
                              {"title", "Mode"},
                              {"kind", "combobox"},
                              {"items", "Drift,Fall"},
                              {"value", "Drift"}}}}});
    auto& combo = p.Find<Tessary::TKdCombobox>(panel, "cbValue");
    const std::vector<std::string> shown = combo.items();
    const std::string title = p.Find<kit::Label>(panel, "lbTitle").text();
    // Everything is captured before the saved language is restored; the expectations come after
    // the restore so that a failure cannot leave German active for later tests.
    combo.setItemIndex(1);
    KLang::InitLangIni(saved);

    EXPECT_EQ(shown, (std::vector<std::string>{"Treiben", "Fallen"}));
    EXPECT_EQ(title, "Modus");
    // The English list stays alongside the shown one, and it is what the stored value comes from.
    EXPECT_EQ(combo.FEnItems(), (std::vector<std::string>{"Drift", "Fall"}));
    EXPECT_EQ(p.instance["properties"][0]["value"], "Fall");
    EXPECT_EQ(p.sink.texts, std::vector<std::string>{"particle1.mode:Fall"});
}

TEST(PropRows, ATitleStandsForAMissingNameInCommands) {
    Props p;
    // The property has a title but no name, so the command uses the title.
    auto& panel = p.Panel({{"properties", {{{"title", "Speed"}, {"kind", "string"}}}}});
    p.Find<kit::Edit>(panel, "edValue").userEdited("2");
    EXPECT_EQ(p.sink.texts, std::vector<std::string>{"particle1.Speed:2"});
}

TEST(PropRows, ADelayedUpdateRowSendsUpdateOnceASecondAfterTheLastChange) {
    Props p;
    auto& panel = p.Panel({{"properties", {{{"name", "text"}, {"kind", "string"}, {"delayUpdate", true}}}}});
    auto& edit = p.Find<kit::Edit>(panel, "edValue");
    // Each change is sent at once; only the "update" command waits.
    edit.userEdited("a");
    p.timers.advance(600);
    edit.userEdited("ab");
    // The second edit came at 600 ms, and 600 + 999 = 1599 is still 1 ms short of a second after
    // it.
    p.timers.advance(999);
    EXPECT_EQ(p.sink.texts, (std::vector<std::string>{"particle1.text:a", "particle1.text:ab"}));
    // At 1600 ms the update fires; the following 5000 ms show it is sent only once.
    p.timers.advance(1);
    p.timers.advance(5000);
    EXPECT_EQ(p.sink.texts,
              (std::vector<std::string>{"particle1.text:a", "particle1.text:ab", "particle1.update:update"}));
}

TEST(PropRows, ARowOfAnInstanceThatIsGoneWritesAndSendsNothing) {
    Props p;
    auto& panel = p.Panel({{"properties", {{{"name", "text"}, {"kind", "string"}}}}});
    // The panel's lookup now returns nullptr for the instance.
    p.instanceGone = true;
    p.Find<kit::Edit>(panel, "edValue").userEdited("a");
    EXPECT_TRUE(p.sink.texts.empty());
}

TEST(PropValueText, NumbersAreWrittenWithAPointInAnyLocale) {
    const CommaLocale comma;
    using namespace PropValueText;
    // 0.04 is written with one decimal, as "0.0".
    EXPECT_EQ(NumberListText({1.5, 0, -2, 0.04}), "1.5,0,-2,0.0");
    EXPECT_EQ(NumberText(2.5), "2.50");
    EXPECT_EQ(NumberText(-3), "-3");
    EXPECT_EQ(PercentText(0.5, 2), "0.50");
    EXPECT_EQ(PercentText(1, 2), "1");
    // With zero decimals, 2.7 is truncated to "2", not rounded to 3.
    EXPECT_EQ(PercentText(2.7, 0), "2"); // no decimals: the fraction is dropped
    EXPECT_EQ(Vector2Text(3, 4.25), "(Vector2)3,4.2");
    EXPECT_EQ(ColorText(kit::MakeColor(1, 2, 3, 4)), "1,2,3,4");
    EXPECT_EQ(CheckedText(false), "False");
    // Only "," splits the text, so "5;x" is a single piece that reads 0; the list is cut or padded
    // to 3 values.
    EXPECT_EQ(ReadNumbers("1,5;x, 2.5", 3), (std::vector<double>{1, 0, 2.5}));
    // Missing values are padded with 0 up to the count of 2.
    EXPECT_EQ(ReadNumbers("7", 2), (std::vector<double>{7, 0}));
    EXPECT_EQ(ReadNumberValue("2,5"), 2.5); // a lone number also with ","
    // Text that is no number reads 1, the same fallback the number row shows.
    EXPECT_EQ(ReadNumberValue("abc"), 1);
    EXPECT_EQ(ReadVector2("(Vector2)3,4"), (std::array<double, 2>{3, 4}));
    EXPECT_EQ(ReadVector2("(pos) 1 , 2"), (std::array<double, 2>{1, 2}));
    // Without a parenthesised prefix the text is not read at all, and both values are 0.
    EXPECT_EQ(ReadVector2("3,4"), (std::array<double, 2>{0, 0}));
    EXPECT_EQ(PictureFileName(""), "null.png");
}

TEST(PropValueText, NumberSettingsTakeTheirDefaultsByKind) {
    using namespace PropValueText;
    // With no members given, the Number defaults are 0..100 with two decimals and steps 1 and 10.
    const NumberSettings number = ReadNumberSettings(Json::object(), PropKind::Number);
    EXPECT_EQ(number.min, 0);
    EXPECT_EQ(number.max, 100);
    EXPECT_EQ(number.decimalDigits, 2);
    EXPECT_EQ(number.smallInc, 1);
    EXPECT_EQ(number.largeInc, 10);
    EXPECT_FALSE(number.isInteger);
    const NumberSettings vector = ReadNumberSettings(Json::object(), PropKind::MinMax);
    EXPECT_EQ(vector.decimalDigits, 1);
    EXPECT_FLOAT_EQ(static_cast<float>(vector.smallInc), 0.1f);
    EXPECT_EQ(vector.largeInc, 1);
    // The type is matched after trimming and ignoring case; "inc" has only a small step, so the
    // large step keeps its default of 10.
    const NumberSettings given = ReadNumberSettings(
        Json::parse(R"({"rang":"-200,x","inc":"0.01","decimalDigits":"0","type":" INTEGER "})"),
        PropKind::Percent);
    EXPECT_EQ(given.min, -200);
    EXPECT_EQ(given.max, 100); // a half that is no number takes its default
    EXPECT_FLOAT_EQ(static_cast<float>(given.smallInc), 0.01f);
    EXPECT_EQ(given.largeInc, 10);
    EXPECT_EQ(given.decimalDigits, 0);
    EXPECT_TRUE(given.isInteger);
}

} // namespace
