/*
 * Loads a stage file and builds its object tree in the scene. LoadStageTemplate checks the size
 * and content once and keeps the parsed data; Instantiate then reads that data without changing
 * it, so one template can build the stage repeatedly. The builders share a pattern: an object
 * carries the tag and the collider, and its pictures hang below it as children, so a missing
 * picture leaves the physics as it is.
 */
#include "game/ingame/StageTemplate.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "game/ingame/ClimberShape.h"
#include "game/ingame/StagePointContorller.h"
#include "game/ingame/StageStartPoint.h"
#include "game/ingame/ThemeBackdrop.h"

namespace game {

namespace {

namespace shape = climber_shape;

// Stage files are a few kilobytes; anything far larger is not a stage.
constexpr std::size_t MaxStageFileBytes = 1 << 20;

// Drawing orders of the stage's layers (the character draws at 10, effects above it).
constexpr int SafeAreaOrder = -5;
constexpr int WallOrder = 0;
constexpr int LedgeOrder = 1;
constexpr int HoldOrder = 2;
constexpr int PreviewOrder = 3;

// The pictures of one theme; any that is missing is simply not drawn.
struct ThemeArt {
    std::shared_ptr<engine::Sprite> wall;
    std::shared_ptr<engine::Sprite> ledge;
    std::shared_ptr<engine::Sprite> hold;
    std::shared_ptr<engine::Sprite> goal;
    std::shared_ptr<engine::Sprite> safe;
    std::shared_ptr<engine::Sprite> preview;

    // The theme name picks the folder of the first five pictures. The preview comes from a
    // character's folder and does not depend on the theme.
    explicit ThemeArt(const std::string& theme) {
        const std::string folder = "Stage/Theme/" + theme + "/";
        wall = engine::Resources::Load<engine::Sprite>(folder + "wall_tile");
        ledge = engine::Resources::Load<engine::Sprite>(folder + "ledge");
        hold = engine::Resources::Load<engine::Sprite>(folder + "hold");
        goal = engine::Resources::Load<engine::Sprite>(folder + "goal");
        safe = engine::Resources::Load<engine::Sprite>(folder + "safe_zone");
        preview =
            engine::Resources::Load<engine::Sprite>("Character/Character_01/chara_01_hang_01");
    }
};

// The position is relative to the parent, so the parts of a stage point are placed from the
// point's origin. Without a tag argument the object's tag is left alone.
engine::GameObject& MakeObject(const std::string& name, engine::Transform& parent,
                               engine::Vector2 position, const char* tag = nullptr) {
    engine::GameObject& object = engine::GameObject::Create(name, &parent);
    object.GetTransform().SetLocalPosition({position.x, position.y, 0.0f});
    if (tag != nullptr) {
        object.SetTag(tag);
    }
    return object;
}

// A trigger box reports overlaps without blocking; a non-trigger box is a surface to stand on or
// bump into.
engine::BoxCollider2D& AddBox(engine::GameObject& object, engine::Vector2 size, bool trigger,
                              engine::Vector2 offset = {}) {
    auto& box = object.AddComponent<engine::BoxCollider2D>();
    box.SetSize(size);
    box.SetOffset(offset);
    box.SetIsTrigger(trigger);
    return box;
}

// One picture stretched over a rectangle (centred on the object's origin).
engine::SpriteRenderer* AddPicture(engine::GameObject& parent, const char* name,
                                   const std::shared_ptr<engine::Sprite>& sprite,
                                   engine::Vector2 center, engine::Vector2 size, int order) {
    if (!sprite) {
        return nullptr;
    }
    // The sprite's own size is the divisor for the scale, hence the test for zero: a 2 x 1 sprite
    // over a 4 x 3 area gets the scale (2, 3).
    const engine::Vector2 native = sprite->GetWorldSize();
    if (native.x <= 0.0f || native.y <= 0.0f) {
        return nullptr;
    }
    // The scale goes on a separate child; on the parent it would stretch the collider and the
    // other children too.
    engine::GameObject& object = MakeObject(name, parent.GetTransform(), center);
    object.GetTransform().SetLocalScale({size.x / native.x, size.y / native.y, 1.0f});
    auto& renderer = object.AddComponent<engine::SpriteRenderer>();
    renderer.SetSprite(sprite);
    renderer.SetSortingOrder(order);
    return &renderer;
}

// A wall or ledge drawn as square-ish tiles along its long side, so the texture keeps its shape.
void AddTiles(engine::GameObject& object, const StageRect& rect,
              const std::shared_ptr<engine::Sprite>& tile) {
    const bool tall = rect.h >= rect.w;
    const float across = tall ? rect.w : rect.h;
    const float along = tall ? rect.h : rect.w;
    // Rounds to whole tiles and then fits them to the length: a wall 1 wide and 9.6 high gets 10
    // tiles of 0.96, the first centred at -4.32 and the last at 4.32.
    const int count = std::max(1, static_cast<int>(std::lround(along / across)));
    const float step = along / static_cast<float>(count);
    for (int i = 0; i < count; ++i) {
        const float offset = -along * 0.5f + step * (static_cast<float>(i) + 0.5f);
        const engine::Vector2 center =
            tall ? engine::Vector2{0.0f, offset} : engine::Vector2{offset, 0.0f};
        const engine::Vector2 size =
            tall ? engine::Vector2{rect.w, step} : engine::Vector2{step, rect.h};
        AddPicture(object, "Tile", tile, center, size, WallOrder);
    }
}

// Builds one stage point with its origin in the middle of the ledge's top surface. Parts that
// belong to the open end go through the local helper, which mirrors them for the right wall.
void BuildPoint(engine::Transform& root, const StagePointData& data, std::size_t index,
                const ThemeArt& art) {
    engine::GameObject& object =
        MakeObject("StagePoint" + std::to_string(index), root, {data.x, data.y});
    auto& point = object.AddComponent<StagePointContorller>();
    point._stagePointType = data.goal ? StagePointType::Goal : StagePointType::Normal;

    // The open tip of the ledge, and which way is "out" from the wall.
    const float out = data.left ? 1.0f : -1.0f;
    // Half the width towards the open side: a ledge 2 wide has its tip at 1 on the left wall and
    // at -1 on the right.
    const float tip = data.w * 0.5f * out;
    // Offsets are written for the left wall. With the tips above, an offset x of 0.1 lands at 1.1
    // on the left and at -1.1 on the right.
    auto local = [&](engine::Vector2 offset) {
        return engine::Vector2{tip + offset.x * out, offset.y};
    };

    // Lowered by half its thickness, so the slab's top lies at the point's own height.
    engine::GameObject& ledge =
        MakeObject("Ledge", object.GetTransform(), {0.0f, -shape::LedgeThickness * 0.5f}, "Stage");
    AddBox(ledge, {data.w, shape::LedgeThickness}, false);
    // The picture's grassy top sits on the slab's top surface.
    AddPicture(ledge, "LedgePicture", art.ledge, {0.0f, -0.02f},
               {data.w + 0.1f, shape::LedgeThickness + 0.2f}, LedgeOrder);

    // Raised by half its height, so the area begins at the ledge's top surface.
    engine::GameObject& landing = MakeObject(
        "Landing", object.GetTransform(), {0.0f, shape::LandingAreaHeight * 0.5f}, "SuccessPoint");
    // On a ledge 1 wide the area is 0.9 wide, stopping 0.05 short of both ends; on very narrow
    // ledges the width does not drop below 0.1.
    AddBox(landing, {std::max(0.1f, data.w - 0.1f), shape::LandingAreaHeight}, true);

    engine::GameObject& hold =
        MakeObject("Hold", object.GetTransform(), local(shape::HoldOffset), "GrabPoint");
    AddBox(hold, shape::HoldSize, true);
    AddPicture(hold, "HoldPicture", art.hold, {-0.05f, 0.12f}, {0.34f, 0.34f}, HoldOrder);

    // StagePointContorller reads its positions from these linked transforms; one left unset would
    // report the point's own origin instead.
    point._grabTransform =
        MakeObject("GrabPosition", object.GetTransform(), local(shape::GrabOffset)).GetTransform();
    point._climbTransform =
        MakeObject("ClimbPosition", object.GetTransform(), local(shape::ClimbOffset))
            .GetTransform();
    const float standX =
        std::clamp(tip + shape::ClimbedOffset.x * out, -data.w * 0.5f + 0.2f, data.w * 0.5f - 0.2f);
    point._climbedTransform =
        MakeObject("ClimbedPosition", object.GetTransform(), {standX, shape::ClimbedOffset.y})
            .GetTransform();

    // The authoring preview of the hanging character: its flip tells the side.
    engine::GameObject& preview =
        MakeObject("GrabPreview", object.GetTransform(), local(shape::GrabOffset));
    auto& previewSprite = preview.AddComponent<engine::SpriteRenderer>();
    previewSprite.SetSprite(art.preview);
    // IsLeft reads this flip back. Without the renderer a point on the right wall would count as
    // left.
    previewSprite.SetFlipX(!data.left);
    previewSprite.SetSortingOrder(PreviewOrder);
    point._grabPreviewSprite = previewSprite;
    // Being in this list is what makes the point's Awake hide the preview.
    point._previewObjectList.push_back(preview);

    if (data.goal) {
        // The flag stands on its foot (the picture's pivot) on the ledge.
        AddPicture(object, "Goal", art.goal, {-0.25f * out, 0.0f}, {1.2f, 1.8f}, HoldOrder);
    }
}

}  // namespace

// Builds a new tree under parent and returns its root. It relies on the limits ParseStageData has
// enforced, such as sizes above zero. The theme's pictures are loaded once per call and shared by
// the walls, areas and points.
engine::Transform& StageTemplate::Instantiate(engine::Transform* parent) const {
    engine::LifecycleBatch batch;
    engine::GameObject& root = engine::GameObject::Create("Stage", parent);
    const ThemeArt art(_data.theme);

    engine::GameObject& start =
        MakeObject("Start", root.GetTransform(), {_data.startX, _data.startY});
    start.AddComponent<StageStartPoint>()._facingRight = _data.startFacingRight;

    for (std::size_t i = 0; i < _data.solids.size(); ++i) {
        const StageRect& rect = _data.solids[i];
        // Walls carry the same "Stage" tag and solid kind of box as the ledges of the points, so
        // the tag alone does not tell the two apart.
        engine::GameObject& solid =
            MakeObject("Solid" + std::to_string(i), root.GetTransform(), {rect.x, rect.y}, "Stage");
        AddBox(solid, {rect.w, rect.h}, false);
        AddTiles(solid, rect, art.wall);
    }
    for (std::size_t i = 0; i < _data.safeAreas.size(); ++i) {
        const StageRect& rect = _data.safeAreas[i];
        engine::GameObject& safe = MakeObject("SafeArea" + std::to_string(i), root.GetTransform(),
                                              {rect.x, rect.y}, "SafePoint");
        // A trigger, so the character can move through the area while the overlap is reported.
        AddBox(safe, {rect.w, rect.h}, true);
        AddPicture(safe, "SafePicture", art.safe, {}, {rect.w, rect.h}, SafeAreaOrder);
    }
    for (std::size_t i = 0; i < _data.points.size(); ++i) {
        BuildPoint(root.GetTransform(), _data.points[i], i, art);
    }
    // The backdrop is looked up in the scene rather than built here; when there is none, the stage
    // is built without it.
    if (ThemeBackdrop* backdrop = engine::FindObjectOfType<ThemeBackdrop>()) {
        backdrop->SetTheme(_data.theme, _data.height);
    }
    return root.GetTransform();
}

// Returns null after logging the reason when the file is missing, too large or refused by the
// parser, so callers must test the result.
std::shared_ptr<const StageTemplate> LoadStageTemplate(std::string_view path) {
    const auto file = engine::Resources::Load<engine::TextAsset>(path);
    if (!file) {
        engine::Log::Error(std::string(path) + ": the stage file is missing");
        return nullptr;
    }
    // Tested before the parse, so an oversized text costs no parsing. A file of exactly 1,048,576
    // bytes still passes.
    if (file->text.size() > MaxStageFileBytes) {
        engine::Log::Error(std::string(path) + ": the stage file is larger than 1 MiB");
        return nullptr;
    }
    std::string error;
    std::optional<StageData> data = ParseStageData(file->text, error);
    if (!data) {
        engine::Log::Error(std::string(path) + ": " + error);
        return nullptr;
    }
    return std::make_shared<const StageTemplate>(std::move(*data));
}

}  // namespace game
