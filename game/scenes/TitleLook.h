#pragma once

#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/core/Vector.h"

namespace game {

class NoPointDialog;
class PurchaseDialog;
class ThumbnailController;

// A skin's thumbnail (picture and price tag) centred on `position`; the skin list and the
// purchase dialog show the same one.
ThumbnailController& MakeThumbnail(engine::Transform& parent, engine::Vector2 position);

// The skin shop's dialogs.
engine::Template<PurchaseDialog> PurchaseDialogTemplate();
engine::Template<NoPointDialog> NoPointDialogTemplate();

}  // namespace game
