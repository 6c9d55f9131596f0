// The kit's main header: the portable core in one include, and a page on how it is meant to be used.
//
// THE TREE. Everything on a window is a kit::Control in one tree. Parents own their children:
//     auto& card = list.add(std::make_unique<kit::Control>());
// A form's controls are added named and placed in one call, with the constructor's arguments after
// the PlaceArgs; what is left out keeps the control's own (default size, hit testing):
//     auto& ok = bar.addPlaced<kit::Button>(
//         {.name = "btOK", .align = kit::Align::Right, .size = {80, 28}, .margins = {8, 0, 0, 0}, .text = "OK"});
//     bar.addPlaced<kit::BusyIndicator>({.name = "aniBusy", .size = {24, 24}}, animations);
// A control its creator wants to free itself is attach()ed instead; freeing it takes it out of the
// tree. Freeing any control also gives up its focus and mouse capture and stops its animations.
// Controls are main-thread objects. Work that comes back later (a post from a thread, a timer, a
// download) holds control.token() and does nothing once the control is gone:
//     dispatcher.post(card.token(), [&card] { card.setVisible(true); });
// Around a handler that may free its own control (a click that closes the form), take the token
// before the call and test it after.
//
// GEOMETRY AND LAYOUT. Units are dips (1/96 inch); the form's scale turns them into pixels.
// Position, Width and Height place a control in its parent; Align (the twenty modes of AlignLayout.h)
// with Margins and the parent's Padding places it for you, Anchors keep an unaligned control's
// distances when the parent resizes. Layout runs when something changes; wrap bulk changes in
// beginUpdate()/endUpdate() so it runs once. A control that sizes itself to its content overrides
// preferredSize() and calls adjustSize(); its parent realigns.
//
// PROPERTIES. Each class declares its properties once, in a table (kit/meta/Reflection.h), with
// the names scene files and animations use. Paths are dotted and ignore case: "Position.X",
// "Margins.Left", "Parent.Opacity", and a child by name: "Label1.Text". kit::meta::setProp and
// getProp read and write them; a FloatAnimation animates any float path. Control classes are
// created by name through a kit::ControlClasses registry.
// Stored enums (brush kind, stroke cap, text alignment and trimming) are ordinals in the tables;
// code sets them by enum: stroke().setKind(kit::BrushKind::None), textSettings().setTrimming(
// kit::TextTrimming::Character). Several text settings change in one edit, heard once:
//     label.textSettings().change([](kit::TextSettings& s) { s.font.size = 14; s.wordWrap = false; });
//
// PAINTING. A control draws only itself, in local coordinates, in paint(Canvas&), with
// paintOpacity(). The traversal (paintTree) sets matrix, clip and opacity, runs the onPainting and
// onPaint hooks, skips what lies outside the clip, and draws children back to front. The opacity
// it multiplies down the tree, and blends an effects pass at, is each control's drawnOpacity():
// Opacity, unless a control overrides it to look different in a state (a picture button while
// hovered or pressed) and repaints when that state changes. A subtree drawn at 0 is skipped but
// still hit, so hovering can show it. Nothing in painting changes state. To repaint, call
// repaint(), or repaint(localRect) for a part (a brush stroke on a large picture): the request
// goes up to the form as a rectangle (below a control with effects, that control's whole area). Effects draw a subtree offscreen and process the bitmap (a control whose
// effect area would need more than 32 Mi device pixels is not drawn); renderToBitmap() takes a
// snapshot. A picture turned in 3D is
// drawn with drawBitmapProjected through a Projection (kit/base/Projection.h), the perspective
// that maps its rectangle to a quadrilateral: only what lies in front of the eye is drawn. Pixels come from the RasterCanvas; tests record calls with a RecordingCanvas and
// measure text with FakeTextMetrics. Outside painting a control measures text through its host
// (host()->textMetrics(): the WindowFactory's metrics); off a form it measures once attached.
//
// INPUT. The form's router finds the target with hitTest() and calls the control's protected
// hooks (mouseDown, keyDown ...). Subclasses override the hooks; users set the public onXxx
// handlers, which receive the control as sender. Event structs carry outputs such as handled.
// A point goes from a parent into a child by one step, the child's parentToLocal(): the inverse
// of its matrix, or of what else it is shown through (a plane turned in 3D overrides it with its
// inverted projection). hitTest takes that step at every level, and the router brings the mouse
// into its target through the same steps (mapAbsoluteToLocal), so a control is clicked and
// dragged where it is drawn. Where a step finds no point (a plane seen edge-on, or past its
// horizon) nothing there is hit; a captured control hears no move there, and a release there ends
// its capture with captureLost.
// A left press captures the mouse until release (autoCapture); a control that loses the capture
// hears captureLost, so a drag always ends. Keys go to the focused control, then its parents,
// then the form.
//
// FORMS. A kit::Form is a top-level window's model: kind, caption, bounds, scale, owner, modal
// result, close query. It owns the root control and the router, and a WindowBackend made by the
// program's WindowFactory makes it real (HeadlessWindow in tests records it and injects input).
// showModal() returns a ModalResult; a modeless form is hidden or freed when it closes.
//
// NATIVE CONTROLS. A TextEntry (edit box, memo) and a NativeHost (another window held at a control's
// bounds) are shown by platform windows over the form: the platform makes their views and the
// form places them after each paint, cut to what clipping ancestors leave in view. TextEntry
// raises onChangeTracking on each edit and onChange once an edit ends (focus lost, Enter).
// A form of many entries (a property list) sets them setViewOnDemand(true): each then paints its
// own frame and text and gets its platform window only while it has the focus (a left press gives
// it), since a platform window costs milliseconds to make, show and hide.
// A WebView shows web pages in the platform's browser: navigate, goBack/goForward, zoom and a
// caching switch; what is asked before its view exists is handed over when it comes. It reports
// onPageStarted and onPageFinished, onCommandStateChange when canGoBack/canGoForward change, and
// onBeforeFileDownload, whose cancel takes a download away from the browser. Tests attach a
// HeadlessWebView (kit/ui/HeadlessNativeViews.h) and play the browser's part with it.
//
// STYLES. A StyledControl builds its look from a named style (StyleRegistry): a subtree of named
// parts behind its own children. Parts are found with findStyleResource(name) and set by path
// with setStyleData("part.property", value); setStyleEvent routes a part's clicks to a handler.
//
// PICTURES. The program's own pictures (its buttons' glyphs) sit in kit::Pictures::shared() by
// name; on Windows main() fills it from the program's resources of type PICTURE
// (kit::win32::addResourcePictures). A picture button takes one with
// button.setPictureOrText("close", "x"): the picture alone, centred, or the text where the program
// has none (a test that loaded no resources). A tool button that names its command takes both
// with button.setPictureAndText("save", "Save"): the picture left of the text, the two centred
// together, or the text alone where the program has no such picture. Button::setImage and
// SpeedButton's image list take any other bitmap.
//
// TIME. Timers, the dispatcher and the animation driver take a Clock and a TimerService; tests
// pass the manual ones and move time with advance(ms).
//
// MENUS AND DIALOGS. Every menu (a pop-up, a window's bar) is a kit::Menu of MenuItems: caption,
// id, handler, enabled, visible, check or radio mark, separators and submenus; the backend builds
// the native menu from it. Forms ask the user through a kit::Dialogs (message boxes, open, save
// and folder dialogs) they are given; tests give them a FakeDialogs with the answers scripted.
//
// ON WINDOWS. main() makes the core real on the main thread with one kit::win32::Program, kept
// until main returns so it outlives everything that uses it:
//     const auto program = kit::win32::Program::create(kit::win32::Ole::On);
//     if (!program)
//         return 1;
// It holds, in the order they are made, the OLE session (Ole::On: the edits' clipboard, file
// drops, the browser), GDI+ (picture codecs), a PerformanceClock, the MessageDispatcher and the
// SystemTimerService, a GdiText (text metrics and glyphs), the FormWindowFactory over it, the
// FormServices every form shares, SystemDialogs and a GdiplusCodec: services(), timers(),
// dialogs(), codec(), clock(), dispatcher(), text(). What is the program's own stays in its main
// (its resource pictures, a codec handed to its shared units). Then the forms: kit::Form over
// program->services(), controls, native views (EditView::attach for a TextEntry,
// HostWindowView::attach for a NativeHost, WebBrowserView::attach for a WebView;
// attachNativeViews(form) does the edits and browsers of a whole tree), show(). runMainLoop()
// runs until quitMainLoop(code), say from the main form's onCloseQuery.
// fixtures/kitdemo/KitDemo.cpp does exactly this. A window of the program's own (a hidden
// window, a container) takes objectWindowProc<Owner> (kit/win32/WindowProcedure.h) as its
// procedure, as every window of the kit does.
#pragma once

#include "kit/anim/AnimationDriver.h"
#include "kit/anim/ColorAnimation.h"
#include "kit/anim/FloatAnimation.h"
#include "kit/base/Color.h"
#include "kit/base/Geometry.h"
#include "kit/base/Liveness.h"
#include "kit/base/Matrix.h"
#include "kit/base/Projection.h"
#include "kit/gfx/Bitmap.h"
#include "kit/gfx/Canvas.h"
#include "kit/gfx/RasterCanvas.h"
#include "kit/meta/Reflection.h"
#include "kit/time/Dispatcher.h"
#include "kit/time/Timer.h"
#include "kit/ui/Control.h"
#include "kit/ui/ControlClasses.h"
#include "kit/ui/Dialogs.h"
#include "kit/ui/Effect.h"
#include "kit/ui/Form.h"
#include "kit/ui/InputRouter.h"
#include "kit/ui/Menu.h"
#include "kit/ui/NativeHost.h"
#include "kit/ui/Pictures.h"
#include "kit/ui/StyleRegistry.h"
#include "kit/ui/StyledControl.h"
#include "kit/ui/TextEntry.h"
#include "kit/ui/WebView.h"
