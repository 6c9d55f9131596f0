// Forms that ask the user through kit::Dialogs, tested with the fake answering in the user's
// place; and the filter text of the platform's file dialogs.
#include "tests/kit/ui/FormFixture.h"

#include "kit/ui/FakeDialogs.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using kit::FakeDialogs;
using kit::MessageButtons;
using kit::ModalResult;

// A document window as the designer has one: closing it with unsaved changes asks Yes (save
// first), No (close without saving) or Cancel (stay), and saving asks where.
class DocumentForm {
public:
    DocumentForm(kit::Form& form, kit::Dialogs& dialogs) : m_dialogs(dialogs) {
        form.onCloseQuery = [this](kit::Form&, kit::CloseQueryEvent& e) { e.canClose = mayClose(); };
    }

    bool dirty = true;
    std::vector<std::string> savedTo;

private:
    bool mayClose() {
        if (!dirty)
            return true;
        kit::MessageRequest question;
        question.text = "Save changes to the theme?";
        question.icon = kit::MessageIcon::Question;
        question.buttons = MessageButtons::YesNoCancel;
        question.defaultButton = ModalResult::Cancel;
        switch (m_dialogs.message(question)) {
        case ModalResult::Yes:
            return save();
        case ModalResult::No:
            return true;
        default:
            return false;
        }
    }

    bool save() {
        kit::FileRequest request;
        request.filters = kit::FileFilter::parse("Themes|*.json");
        request.initialFolder = "C:\\Themes";
        request.fileName = "Untitled";
        request.defaultExtension = "json";
        const std::optional<std::string> path = m_dialogs.saveFile(request);
        if (!path)
            return false;
        savedTo.push_back(*path);
        dirty = false;
        return true;
    }

    kit::Dialogs& m_dialogs;
};

class DialogsTest : public testing::Test, public uitest::FormFixture {
protected:
    FakeDialogs dialogs;
    DocumentForm document{form, dialogs};

    void SetUp() override { form.show(); }
};

TEST_F(DialogsTest, ClosingWithChangesAsksOnceAndFollowsTheAnswer) {
    const struct {
        ModalResult answer;
        std::optional<std::string> savePath; // the save dialog's answer, when it is asked
        bool closed;
        std::vector<std::string> saved;
    } cases[] = {
        {ModalResult::No, std::nullopt, true, {}},
        {ModalResult::Cancel, std::nullopt, false, {}},
        {ModalResult::Yes, "C:\\Themes\\Sea.json", true, {"C:\\Themes\\Sea.json"}},
        {ModalResult::Yes, std::nullopt, false, {}}, // the save dialog cancelled: nothing is lost
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.answer));
        FakeDialogs fresh;
        DocumentForm doc(form, fresh);
        form.show();
        fresh.messageAnswers = {c.answer};
        if (c.answer == ModalResult::Yes)
            fresh.pathAnswers = {c.savePath};
        EXPECT_EQ(form.close(), c.closed);
        EXPECT_EQ(form.isVisible(), !c.closed);
        EXPECT_EQ(doc.savedTo, c.saved);
        ASSERT_EQ(fresh.messages.size(), 1u);
        EXPECT_EQ(fresh.messages[0].buttons, MessageButtons::YesNoCancel);
        EXPECT_EQ(fresh.messages[0].defaultButton, ModalResult::Cancel);
        EXPECT_EQ(fresh.saves.size(), c.answer == ModalResult::Yes ? 1u : 0u);
        EXPECT_EQ(fresh.unexpected(), 0);
        form.onCloseQuery = {}; // it ends with this round's document
    }
}

TEST_F(DialogsTest, TheSaveDialogIsAskedWithTheDocumentsFolderNameAndType) {
    dialogs.messageAnswers = {ModalResult::Yes};
    dialogs.pathAnswers = {"C:\\Themes\\Untitled.json"};
    EXPECT_TRUE(form.close());
    ASSERT_EQ(dialogs.saves.size(), 1u);
    const kit::FileRequest& asked = dialogs.saves[0];
    EXPECT_EQ(asked.initialFolder, "C:\\Themes");
    EXPECT_EQ(asked.fileName, "Untitled");
    EXPECT_EQ(asked.defaultExtension, "json");
    ASSERT_EQ(asked.filters.size(), 1u);
    EXPECT_EQ(asked.filters[0].patterns, "*.json");

    // Saved, it closes next time without asking anything.
    form.show();
    EXPECT_TRUE(form.close());
    EXPECT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.unexpected(), 0);
}

TEST_F(DialogsTest, AQuestionNobodyScriptedIsCountedAndAnsweredAsACancel) {
    EXPECT_FALSE(form.close());
    EXPECT_EQ(dialogs.unexpected(), 1);
    EXPECT_TRUE(form.isVisible());
}

TEST(FileFilter, ParsesNamePatternPairsAndDropsAnUnfinishedOne) {
    const struct {
        std::string text;
        std::vector<std::string> shape; // "name=patterns"
    } cases[] = {
        {"Pictures|*.png;*.jpg|All files|*.*", {"Pictures=*.png;*.jpg", "All files=*.*"}},
        {"Themes|*.json", {"Themes=*.json"}},
        {"Themes|*.json|Dangling", {"Themes=*.json"}},
        {"Empty||Zip|*.zip", {"Zip=*.zip"}},
        {"", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        std::vector<std::string> shape;
        for (const kit::FileFilter& f : kit::FileFilter::parse(c.text))
            shape.push_back(f.name + "=" + f.patterns);
        EXPECT_EQ(shape, c.shape);
    }
}

} // namespace
