#pragma once

namespace engine {

class GameObject;

// What a tree of UI objects whose pictures are got ready is for.
enum class UiPictureUse {
    Shown,  // the tree itself shows later (a scene's own canvas, an ad's banner)
    Later,  // a tree built only for this and destroyed at once: a dialog that opens later takes
            // its labels' pictures, as it takes those of a dialog that closed
};

// Gets the pictures of a tree of UI objects, inactive parts included, ready while a scene is
// built: its images' pictures (and its buttons' pressed ones) are decoded and put on the device,
// its labels rasterised as they show at rest and put on the device, so that the frame the tree
// first shows in (a banner sliding in, a dialog opening in the middle of play) has neither to do.
// Headless, nothing is done.
void PrepareUiPictures(GameObject& root, UiPictureUse use);
// The same for one object alone, its children left out.
void PrepareUiPicturesOf(const GameObject& object, UiPictureUse use);

}  // namespace engine
