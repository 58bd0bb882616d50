/*
 * Turns a skin id, an animation name and a variation into a resource path and has the engine load
 * the frames found there. Skin 3 with "Idle" and variation 1 gives
 * "Character/Character_03/chara_03_Idle_01".
 */
#include "game/title/CharacterSpriteLoader.h"

#include <cstdio>

#include "engine/render/Sprite.h"

namespace game {

namespace {

// "{0:D2}": at least two digits, a leading minus kept in front of the zeros.
std::string TwoDigits(int value) {
    char text[16];
    // The sign is written separately because "%02d" counts it in the width: -3 would come out as
    // "-3", not "-03". Widening to long long first keeps the negation of the smallest int from
    // overflowing.
    if (value < 0) {
        std::snprintf(text, sizeof text, "-%02lld", -static_cast<long long>(value));
    } else {
        std::snprintf(text, sizeof text, "%02d", value);
    }
    return text;
}

}  // namespace

std::string CharacterSpriteLoader::FolderPath(int characterSkinId) {
    return "Character/Character_" + TwoDigits(characterSkinId) + "/";
}

std::string CharacterSpriteLoader::SpriteListPath(int characterSkinId,
                                                  std::string_view animationName,
                                                  int animationVariation) {
    return FolderPath(characterSkinId) + "chara_" + TwoDigits(characterSkinId) + "_" +
           std::string(animationName) + "_" + TwoDigits(animationVariation);
}

std::vector<std::shared_ptr<engine::Sprite>> CharacterSpriteLoader::LoadSpriteList(
    int characterSkinId, std::string_view animationName, int animationVariation) {
    return engine::LoadSpriteFrames(
        SpriteListPath(characterSkinId, animationName, animationVariation));
}

}  // namespace game
