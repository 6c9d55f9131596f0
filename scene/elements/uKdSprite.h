// The desktop pet: a swimming animated image whose look comes from a skin folder, and which talks
// to the outside desktop-pet program by WM_COPYDATA texts when it is double-clicked.
#pragma once

#include "scene/elements/uKdSwimLayer.h"

#include "kit/base/Liveness.h"

#include <string>
#include <string_view>

namespace KAni {
class TKFloatAnimation;
}

namespace uKdSprite {

// The window classes of the desktop-pet program.
inline constexpr std::string_view kPetMainWindow = "TfrmBRMMain";
inline constexpr std::string_view kPetAnimationWindow = "FMTFrmBRM";

// The component name without a leading "t_" (only a leading one: "cat_t_1" stays as it is).
std::string PetName(std::string_view componentName);

// A pet loads its skin once it stands in a scene (has a parent) with a folder, and again when it
// is given another folder there; then it swims, in a random direction from a random frame.
// Its messages go through the runtime's system actions; without the pet program they are lost.
class TkdSprite : public uKdSwimLayer::TkdSwinAnimateImage {
public:
    explicit TkdSprite(scene::SceneRuntime& runtime, kit::meta::Object* owner = nullptr);

    static const kit::meta::ClassInfo& staticClass() noexcept;
    const kit::meta::ClassInfo& classInfo() const noexcept override { return staticClass(); }

    // The skin folder, kept with a trailing delimiter (empty stays empty); a relative one is taken
    // from the scene's folder.
    const std::string& folder() const { return m_folder; }
    void setFolder(std::string_view folder);
    // What a double click does, trimmed: "Config" (any case) asks the pet program for the skin
    // options, "Close Sprite" fades the pet out for good, anything else is opened as a target.
    const std::string& onDblClicked() const { return m_onDblClicked; }
    void setOnDblClicked(std::string_view action) { m_onDblClicked = action; }

    // Loads the folder's skin.ini (section "skin": FrameCount, interval, zoom with "." or ",",
    // topLimit, bottomLimit, moveStyle) and right.png, the right-facing frames side by side, then
    // starts swimming. Nothing when the folder or its skin.ini is missing.
    void ReloadSprite();
    // Hides the pet and says goodbye under its full component name.
    void OnCloseAniFinished();

protected:
    // A press as the swimming layer's, which also brings the pet to the front.
    void mouseDown(kit::MouseEvent& e) override;
    void dblClick() override;
    void shownChanged() override;

private:
    void loadWhenPlaced();
    void send(std::string_view windowClass, std::string_view text, int delayMs) const;
    // Stops, asks the program for the leaving animation, fades out, hides and says goodbye.
    void CloseSprite();

    std::string m_folder;
    std::string m_loadedFolder; // the folder of the skin shown
    std::string m_onDblClicked = "Config";
    KAni::TKFloatAnimation* m_fade = nullptr; // owned by the control, made at the first close
};

} // namespace uKdSprite
