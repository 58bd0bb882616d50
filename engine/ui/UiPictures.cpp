/*
 * Walks UI objects and hands the textures they will draw to the render system before their first
 * frame. The tree version applies the single-object one to each object it visits. Both return
 * early when headless, because either can be called directly.
 */
#include "engine/ui/UiPictures.h"

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace engine {

void PrepareUiPicturesOf(const GameObject& object, UiPictureUse use) {
    if (Application::IsHeadless()) {
        return;  // nothing is drawn
    }
    RenderSystem& render = Engine::Current().GetSystem<RenderSystem>();
    for (const Image* image : object.GetComponents<Image>()) {
        if (const auto& sprite = image->GetSprite(); sprite && sprite->GetTexture()) {
            render.Prepare(sprite->GetTexture());
        }
    }
    for (const Button* button : object.GetComponents<Button>()) {
        if (const auto& sprite = button->GetPressedSprite(); sprite && sprite->GetTexture()) {
            render.Prepare(sprite->GetTexture());
        }
    }
    // A label's texture comes from its own Prepare, which runs first and whose result goes
    // straight to the render system. The flag is true only for UiPictureUse::Later.
    for (Text* text : object.GetComponents<Text>()) {
        render.Prepare(text->Prepare(use == UiPictureUse::Later));
    }
}

void PrepareUiPictures(GameObject& root, UiPictureUse use) {
    if (Application::IsHeadless()) {
        return;
    }
    root.VisitTree(true, [&](const GameObject& object) {
        PrepareUiPicturesOf(object, use);
        return true;
    });
}

}  // namespace engine
