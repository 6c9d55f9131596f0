// The web export's page: the objects' exports nested and gathered, their pictures copied beside
// the page under safe names; a font family quoted safely.
#include "scene/host/WebExport.h"

#include "shared/FileIO.h"
#include "tests/shared/TempFolder.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <system_error>

namespace {

// CssString wraps the value in double quotes and puts a backslash before a quote or a backslash.
// It writes "<" and a newline as the hex escapes \3c and \a, each followed by a space so the next
// character cannot be read as another hex digit. That way "</style>" cannot end a style block.
TEST(WebExportText, AFontFamilyCannotCloseItsStringOrTheStyle) {
    EXPECT_EQ(WebExport::CssString("DejaVu Sans"), "\"DejaVu Sans\"");
    EXPECT_EQ(WebExport::CssString(R"(a"b\c)"), R"("a\"b\\c")");
    EXPECT_EQ(WebExport::CssString("x</style>\n"), "\"x\\3c /style>\\a \"");
}

// Builds a node the way the base export makes one: an opening div with the id and two spaces
// before ">", then its content. Compose adds endTag after the node's children.
WebExport::WebNode Div(const std::string& id, const std::string& css = "", const std::string& content = "") {
    return {.web = {.html = "<div id=\"" + id + "\"  >" + content, .css = css, .js = ""}, .endTag = "</div>"};
}

TEST(WebExportPage, ChildrenNestBetweenTheirParentsTagsAndEverythingIsGatheredInTreeOrder) {
    // A height of 180.5 checks that a fractional size is written unchanged, and the "&" in the
    // title checks that the page head escapes html.
    WebExport::WebScene scene{
        .title = "A & B", .width = 320, .height = 180.5f, .background = kit::MakeColor(16, 24, 40)};
    WebExport::WebNode panel = Div("panel", "#panel { left:1px; }");
    panel.web.js = "one();";
    panel.children.push_back(Div("title", "#title { left:2px; }", "Hi"));
    panel.children.back().web.js = "two();";
    scene.objects.push_back(std::move(panel));
    scene.objects.push_back(Div("footer", "", "x"));

    const WebExport::WebPage page = WebExport::Compose(scene);
    EXPECT_NE(page.html.find("<title>A &amp; B</title>"), std::string::npos);
    // Compose writes each node's html, then its children, then its end tag, and puts a newline
    // between top-level nodes.
    EXPECT_NE(page.html.find(
                  "<div id=\"panel\"  ><div id=\"title\"  >Hi</div></div>\n<div id=\"footer\"  >x</div>"),
              std::string::npos)
        << page.html;
    EXPECT_NE(page.html.find("<link rel=\"stylesheet\" href=\"scene.css\">"), std::string::npos);
    EXPECT_NE(page.html.find("<script src=\"scene.js\"></script>"), std::string::npos);
    EXPECT_NE(page.css.find("width: 320px; height: 180.5px; background: rgba(16,24,40,1);"),
              std::string::npos)
        << page.css;
    // CSS is gathered parent before child, and so is js, each part followed by a newline. The
    // footer's empty js adds nothing.
    EXPECT_LT(page.css.find("#panel"), page.css.find("#title"));
    EXPECT_EQ(page.js, "one();\ntwo();\n");
}

TEST(WebExportPage, PicturesInsideTheThemeAreCopiedBesideThePageAndOthersLeftOut) {
    WebExport::WebScene scene{.width = 10, .height = 10, .themeFolder = "theme"};
    // Links start with "../" and are resolved inside the theme folder, with each copy named after
    // its path with "_" for the separator. Object b spells the same file with capitals, a
    // backslash, single quotes and spaces, yet it maps to the same pics_logo.png and is rewritten
    // in the double-quoted form.
    scene.objects.push_back(Div("a", "#a {\r\tbackground-image:url(\"../pics/logo.png\");\r }"));
    scene.objects.push_back(Div("b", "#b { background-image: url( '../PICS\\Logo.png' ); }"));
    scene.objects.push_back(Div("c", "#c { background-image:url(\"../other/logo.png\"); }"));
    scene.objects.push_back(Div("d", "#d { background-image:url(\"../../secret.png\"); }"));
    scene.objects.push_back(Div("e", "#e { background-image:url(\"C:/Users/me/secret.png\"); }"));
    scene.objects.push_back(Div("f", "#f { background-image:url(\"https://example.org/x.png\"); }"));
    scene.objects.push_back(Div("g", "#g { background-image:url(\"file:///etc/passwd\"); }"));
    // The unquoted ../index.html is copied as index-2.html, because its plain name would clash
    // with the page's own index.html.
    scene.objects.push_back(Div("h", "#h { background-image:url(../index.html); }"));
    scene.objects.push_back(Div("j", "#j { background-image:url('https://example.org/a\"b.png'); }"));
    // A bare "../" names no file, so it becomes none. It is not listed as refused.
    scene.objects.push_back(Div("k", "#k { background-image:url(\"../\"); }"));
    // This url is never closed. It is replaced by none, the declarations after it are kept, and
    // the refused entry holds the whole text from url( to the end.
    scene.objects.push_back(Div("i", "#i { background-image:url(\"../x.png; color:red; }"));

    const WebExport::WebPage page = WebExport::Compose(scene);
    // Picture sources are joined with the platform's delimiter, so the expected path is built with
    // it.
    const char d = FileIO::PathDelimiter();
    // There are three pictures because both spellings of pics/logo.png share one copy, plus
    // other/logo.png and index.html. Links that leave the theme or use another scheme produce no
    // picture.
    ASSERT_EQ(page.pictures.size(), 3u);
    EXPECT_EQ(page.pictures[0].source, std::string("theme") + d + "pics" + d + "logo.png");
    EXPECT_EQ(page.pictures[0].name, "pics_logo.png");
    EXPECT_EQ(page.pictures[1].name, "other_logo.png");
    EXPECT_EQ(page.pictures[2].name, "index-2.html");
    EXPECT_NE(page.css.find("#a {\r\tbackground-image:url(\"pics_logo.png\");\r }"), std::string::npos)
        << page.css;
    EXPECT_NE(page.css.find("#b { background-image: url(\"pics_logo.png\"); }"), std::string::npos);
    EXPECT_NE(page.css.find("#d { background-image:none; }"), std::string::npos);
    EXPECT_NE(page.css.find("#e { background-image:none; }"), std::string::npos);
    EXPECT_NE(page.css.find("#f { background-image:url(\"https://example.org/x.png\"); }"),
              std::string::npos);
    EXPECT_NE(page.css.find("#g { background-image:none; }"), std::string::npos);
    EXPECT_NE(page.css.find("#j { background-image:url(\"https://example.org/a%22b.png\"); }"),
              std::string::npos);
    EXPECT_NE(page.css.find("#k { background-image:none; }"), std::string::npos);
    EXPECT_NE(page.css.find("#i { background-image:none; color:red; }"), std::string::npos) << page.css;
    // Refused links are listed in object order. Links that leave the theme, name a drive or use
    // the file scheme are listed here. The https links and the bare "../" are not listed.
    EXPECT_EQ(page.refused, (std::vector<std::string>{"../../secret.png", "C:/Users/me/secret.png",
                                                      "file:///etc/passwd", "url(\"../x.png; color:red; }"}));
}

// A file that cannot be read compares as "(missing)", so a failed check shows the cause.
std::string Read(const std::string& path) {
    return FileIO::ReadBytes(path).value_or("(missing)");
}

TEST(WebExportPage, WritingPutsThePageAndItsPicturesInTheFolder) {
    TempFolder folder;
    ASSERT_TRUE(FileIO::WriteBytesAtomic(folder / "theme/pics/logo.png", "PNG"));
    WebExport::WebScene scene{.width = 10, .height = 10, .themeFolder = folder / "theme"};
    scene.objects.push_back(Div("a", "#a { background-image:url(\"../pics/logo.png\"); }"));
    // gone.png is linked but never created. Write still succeeds and reports the file in
    // missingPictures.
    scene.objects.push_back(Div("b", "#b { background-image:url(\"../pics/gone.png\"); }"));
    scene.objects.back().web.js = "go();";

    const WebExport::WebPage page = WebExport::Compose(scene);
    // The output folder is not made beforehand, so Write has to create it inside the theme.
    const WebExport::WriteResult result = WebExport::Write(page, folder / "theme/web");
    ASSERT_TRUE(result) << result.error;
    EXPECT_EQ(Read(folder / "theme/web/index.html"), page.html);
    EXPECT_EQ(Read(folder / "theme/web/scene.css"), page.css);
    // scene.js holds only b's script and its newline, since a has no js.
    EXPECT_EQ(Read(folder / "theme/web/scene.js"), "go();\n");
    EXPECT_EQ(Read(folder / "theme/web/pics_logo.png"), "PNG");
    EXPECT_EQ(result.missingPictures, (std::vector<std::string>{folder / "theme/pics/gone.png"}));
}

TEST(WebExportPage, APictureLinkedFromOutsideTheThemeIsNotCopied) {
    TempFolder folder;
    ASSERT_TRUE(FileIO::WriteBytesAtomic(folder / "secret/key.png", "secret"));
    ASSERT_TRUE(FileIO::CreateDirectoryTree(folder / "theme"));
    std::error_code ec;
    // The theme's pics folder is a link to a folder outside the theme. The picture's path lies in
    // the theme, but the file it reaches does not, so Write does not copy it and reports it as
    // missing.
    std::filesystem::create_directory_symlink(std::filesystem::path(folder / "secret"),
                                              std::filesystem::path(folder / "theme/pics"), ec);
    // The test is skipped where folder links cannot be made, for example when permission is
    // lacking.
    if (ec)
        GTEST_SKIP() << "no folder links here: " << ec.message();
    WebExport::WebScene scene{.width = 10, .height = 10, .themeFolder = folder / "theme"};
    scene.objects.push_back(Div("a", "#a { background-image:url(\"../pics/key.png\"); }"));

    const WebExport::WriteResult result = WebExport::Write(WebExport::Compose(scene), folder / "web");
    ASSERT_TRUE(result) << result.error;
    EXPECT_EQ(result.missingPictures, (std::vector<std::string>{folder / "theme/pics/key.png"}));
    EXPECT_FALSE(FileIO::FileExists(folder / "web/pics_key.png"));
}

} // namespace
