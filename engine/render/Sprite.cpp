/*
 * Turns image files into sheets of sprites for the Resources system. RegisterSpriteLoaders
 * connects three loaders: the Sprite one asks for the SpriteSheet of the same path, and LoadSheet
 * builds that sheet from a texture and the optional JSON beside it. The sprites of a sheet share
 * its one texture and differ in rectangle, pivot and name.
 */
#include "engine/render/Sprite.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/core/Resources.h"

namespace engine {

// A scale that is zero, negative or NaN fails the > 0 test and becomes 100, so GetWorldSize can
// divide by it.
Sprite::Sprite(std::shared_ptr<Texture> texture, PixelRect rect, Vector2 pivot, float pixelsPerUnit,
               std::string name)
    : _texture(std::move(texture)),
      _rect(rect),
      _pivot(pivot),
      _pixelsPerUnit(pixelsPerUnit > 0.0f ? pixelsPerUnit : 100.0f),
      _name(std::move(name)) {}

// A 64 x 32 pixel rectangle at 100 pixels per unit measures 0.64 x 0.32 units.
Vector2 Sprite::GetWorldSize() const {
    return {static_cast<float>(_rect.width) / _pixelsPerUnit,
            static_cast<float>(_rect.height) / _pixelsPerUnit};
}

namespace {

std::shared_ptr<SpriteSheet> LoadSheet(const ResourceFile& file) {
    auto texture = Texture::LoadFile(file.path);
    if (!texture) {
        return nullptr;
    }
    auto sheet = std::make_shared<SpriteSheet>();
    sheet->name = file.name;
    sheet->texture = texture;
    std::filesystem::path listPath = file.path;
    listPath.replace_extension(".json");
    std::error_code ec;
    // With the error code this check does not throw; a failed check counts as no list and gives
    // the single whole-picture frame.
    if (!std::filesystem::exists(listPath, ec)) {
        sheet->frames.push_back(std::make_shared<Sprite>(
            texture, PixelRect{0, 0, texture->GetWidth(), texture->GetHeight()},
            Vector2{0.5f, 0.5f}, 100.0f, file.name));
        return sheet;
    }
    std::ifstream in(listPath, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    std::string error;
    // A list that could not be read arrives here as empty text, which the parser refuses, so the
    // sheet fails with a logged error.
    auto list = ParseSpriteFrameList(text.str(), texture->GetWidth(), texture->GetHeight(), error);
    if (!list) {
        Log::Error("bad sprite frame list " + listPath.string() + ": " + error);
        return nullptr;
    }
    // An unnamed frame takes its index from 0: the third one of "coin" becomes "coin_2".
    for (std::size_t i = 0; i < list->frames.size(); ++i) {
        const SpriteFrameDef& def = list->frames[i];
        sheet->frames.push_back(std::make_shared<Sprite>(
            texture, def.rect, def.pivot, list->pixelsPerUnit,
            def.name.empty() ? file.name + "_" + std::to_string(i) : def.name));
    }
    return sheet;
}

}  // namespace

std::vector<std::shared_ptr<Sprite>> LoadSpriteFrames(std::string_view path) {
    RegisterSpriteLoaders();
    if (auto sheet = Resources::Load<SpriteSheet>(path)) {
        return sheet->frames;
    }
    std::vector<std::shared_ptr<Sprite>> out;
    for (const auto& sheet : Resources::LoadAll<SpriteSheet>(path)) {
        out.insert(out.end(), sheet->frames.begin(), sheet->frames.end());
    }
    return out;
}

void RegisterSpriteLoaders() {
    static bool registered = false;
    if (registered) {
        return;
    }
    registered = true;
    const std::vector<std::string> images = {".png", ".jpg", ".jpeg"};
    Resources::RegisterLoader<Texture>(
        images, [](const ResourceFile& f) { return Texture::LoadFile(f.path); });
    Resources::RegisterLoader<SpriteSheet>(images, LoadSheet);
    Resources::RegisterLoader<Sprite>(images, [](const ResourceFile& f) -> std::shared_ptr<Sprite> {
        // Cuts the extension off to get the resource path: "UI/buttons.png" with ".png" gives
        // "UI/buttons".
        auto sheet = Resources::Load<SpriteSheet>(
            f.relative.substr(0, f.relative.size() - f.extension.size()));
        if (!sheet || sheet->frames.empty()) {
            return nullptr;
        }
        return sheet->frames.front();
    });
}

}  // namespace engine
