/*
 * Builds a row of icon and label and keeps its size in step with its contents. SetUp creates the
 * layout parts and children before it adds the component; Awake then finds the children by type,
 * and the setters write to them. A setter skips its write when the reference is empty.
 */
#include "game/ui/IconText.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Layout.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/frame/SceneObjectExtensions.h"

namespace game {
namespace {

constexpr float IconSpacing = 5.0f;
constexpr float IconSize = 50.0f;

template <class T>
T& GetOrAdd(engine::GameObject& object) {
    // Reusing a component already on the row keeps set-up from adding a second one of the same
    // type.
    if (T* existing = object.GetComponent<T>()) {
        return *existing;
    }
    return object.AddComponent<T>();
}

void FitToPreferredSize(engine::ContentSizeFitter& fitter) {
    fitter.SetHorizontalFit(engine::ContentSizeFitter::FitMode::PreferredSize);
    fitter.SetVerticalFit(engine::ContentSizeFitter::FitMode::PreferredSize);
}

}  // namespace

IconText& IconText::SetUp(engine::RectTransform& row) {
    engine::GameObject& object = row.GetGameObject();
    auto& group = GetOrAdd<engine::HorizontalLayoutGroup>(object);
    group.SetChildAlignment(engine::TextAnchor::MiddleCenter);
    group.SetSpacing(IconSpacing);
    FitToPreferredSize(GetOrAdd<engine::ContentSizeFitter>(object));

    auto& icon = engine::GameObject::Create<engine::RectTransform>("IconImage", &row);
    icon.AddComponent<engine::Image>();
    static_cast<engine::RectTransform&>(icon.GetTransform()).SetSizeDelta({IconSize, IconSize});

    auto& label = engine::GameObject::Create<engine::RectTransform>("Text", &row);
    label.AddComponent<engine::Text>().SetText("9999");
    static_cast<engine::RectTransform&>(label.GetTransform()).SetPivot({1.0f, 0.5f});
    // The label needs its own fitter so that its width follows the text; the row is then sized
    // around the result.
    FitToPreferredSize(label.AddComponent<engine::ContentSizeFitter>());

    engine::LayoutRebuilder::ForceRebuildLayoutImmediate(row);
    // Added last, so that the children Awake searches for already exist.
    return object.AddComponent<IconText>();
}

void IconText::Awake() {
    _rectTransform = GetRectTransform(*this);
    // The search goes by type and not by name, so another image placed ahead of the icon could be
    // bound instead.
    _image = GetGameObject().GetComponentInChildren<engine::Image>();
    _text = GetGameObject().GetComponentInChildren<engine::Text>();
}

void IconText::SetSprite(std::shared_ptr<engine::Sprite> sprite) {
    if (engine::Image* image = _image.Get()) {
        image->SetSprite(std::move(sprite));
    }
}

void IconText::SetNativeSize() {
    if (engine::Image* image = _image.Get()) {
        image->SetNativeSize();
    }
    // The icon's new size shifts its neighbour and changes the row's width, which SetSprite alone
    // does not take into account.
    RebuildLayout();
}

void IconText::SetText(const std::string& text) {
    if (engine::Text* label = _text.Get()) {
        label->SetText(text);
    }
    RebuildLayout();
}

void IconText::RebuildLayout() {
    if (engine::RectTransform* rect = _rectTransform.Get()) {
        engine::LayoutRebuilder::ForceRebuildLayoutImmediate(*rect);
    }
}

}  // namespace game
