#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Sprite;
}

namespace game {

// Finds a skin's animation frames among the packaged resources: one folder per skin, one sprite
// sheet per animation and variation.
class CharacterSpriteLoader {
public:
    static constexpr std::string_view assetPathFormat = "Character/Character_{0:D2}/";
    static constexpr std::string_view assetNameFormat = "chara_{0:D2}_{1}_{2:D2}";

    // The frames of the sheet, in the sheet's order; empty when there is none. Names are matched
    // without regard to letter case ("Idle" and "idle" are the same sheet).
    static std::vector<std::shared_ptr<engine::Sprite>> LoadSpriteList(
        int characterSkinId, std::string_view animationName, int animationVariation);
    // The resource path of that sheet.
    static std::string SpriteListPath(int characterSkinId, std::string_view animationName,
                                      int animationVariation);
    // The skin's folder ("Character/Character_03/").
    static std::string FolderPath(int characterSkinId);
};

}  // namespace game
