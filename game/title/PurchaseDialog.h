#pragma once

#include <functional>

#include "engine/core/Ref.h"
#include "game/frame/DialogBase.h"
#include "game/title/ThumbnailData.h"

namespace engine {
class Text;
}

namespace game {

class ThumbnailController;

// What the purchase dialog offers: the skin's thumbnail with its price, and what to do once the
// points have been taken.
class PurchaseDialogArgument : public DialogArgumentBase {
public:
    PurchaseDialogArgument(game::ThumbnailData thumbnailData, std::function<void()> purchasedAction)
        : DialogArgumentBase(nullptr),
          ThumbnailData(std::move(thumbnailData)),
          PurchasedAction(std::move(purchasedAction)) {}

    const game::ThumbnailData ThumbnailData;
    const std::function<void()> PurchasedAction;
};

// Asks to confirm buying a skin: its thumbnail and price, the points now and what will remain.
// Yes takes the price from the saved points and hands over to the skin list.
class PurchaseDialog : public DialogBase {
public:
    void Initialize(DialogArgument argumentBase) override;
    void OnCloseEvent() override {}

    void OnClickYesButton();
    void OnClickNoButton();

    // Scene content (the template's).
    engine::Ref<ThumbnailController> _thumbnailController;
    engine::Ref<engine::Text> _beforePointText;
    engine::Ref<engine::Text> _afterPointText;

private:
    std::shared_ptr<PurchaseDialogArgument> _dialogArg;
};

}  // namespace game
