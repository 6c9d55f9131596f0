#include "tests/kit/win/NativeForm.h"
#include "kit/win32/DropTarget.h"
#include "tests/shared/win/ShellDrag.h"

#include <ole2.h>
#include <shlobj.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

using testing::ElementsAre;

using shelldrag::DraggedFiles;
using shelldrag::DropAt;

class DropTargetTest : public testing::Test {
public:
    DropTargetTest() {
        target.setBounds({50, 50, 250, 200});
        form.form.root().attach(target);
        target.onDragOver = [this](kit::Control&, kit::DragEvent& e) {
            ++overs;
            e.operation = answer;
        };
        target.onDragDrop = [this](kit::Control&, kit::DragEvent& e) {
            dropped = e.paths;
            droppedAt = e.point;
        };
    }

    // Drags data from outside the form to the form's point p (dips, scale 1); the effect.
    DWORD drag(IDataObject& data, POINT p) {
        RECT client{};
        GetClientRect(form.window(), &client);
        MapWindowPoints(form.window(), nullptr, reinterpret_cast<POINT*>(&client), 2);
        SetCursorPos(client.left - 40, client.top - 40);
        DropAt source({client.left + p.x, client.top + p.y});
        DWORD effect = DROPEFFECT_NONE;
        const HRESULT hr = DoDragDrop(&data, &source, DROPEFFECT_COPY | DROPEFFECT_LINK, &effect);
        EXPECT_TRUE(hr == DRAGDROP_S_DROP || hr == DRAGDROP_S_CANCEL) << std::hex << hr;
        return effect;
    }

    kit::win32::OleSession ole;
    nativetest::NativeForm form;
    kit::Control target;
    kit::DragOperation answer = kit::DragOperation::Copy;
    int overs = 0;
    std::vector<std::string> dropped;
    kit::PointF droppedAt;
};

TEST_F(DropTargetTest, DroppedFilesReachTheControlUnderTheCursor) {
    ASSERT_TRUE(ole.isReady());
    const auto registration = kit::win32::DropTarget::registerOn(form.form);
    ASSERT_NE(registration, nullptr);
    DraggedFiles files({L"C:\\themes\\rain.zip", L"C:\\themes\\\u96ea.zip"});

    EXPECT_EQ(drag(files, {150, 130}), static_cast<DWORD>(DROPEFFECT_COPY));
    EXPECT_GT(overs, 0);
    EXPECT_THAT(dropped, ElementsAre("C:\\themes\\rain.zip", "C:\\themes\\\xe9\x9b\xaa.zip"));
    EXPECT_EQ(droppedAt, (kit::PointF{100, 80}));
}

TEST_F(DropTargetTest, NothingIsDroppedWhereNobodyTakesItOrWhenItIsNoFiles) {
    const auto registration = kit::win32::DropTarget::registerOn(form.form);
    ASSERT_NE(registration, nullptr);
    DraggedFiles files({L"C:\\a.txt"});
    EXPECT_EQ(drag(files, {20, 20}), static_cast<DWORD>(DROPEFFECT_NONE)) << "outside the target";
    answer = kit::DragOperation::Move; // the source allows copy and link only
    EXPECT_EQ(drag(files, {150, 130}), static_cast<DWORD>(DROPEFFECT_NONE));
    answer = kit::DragOperation::Copy;
    const int asked = overs;
    DraggedFiles noFiles({});
    EXPECT_EQ(drag(noFiles, {150, 130}), static_cast<DWORD>(DROPEFFECT_NONE));
    EXPECT_EQ(overs, asked) << "no files: the controls are not asked";
    EXPECT_TRUE(dropped.empty());
}

} // namespace
