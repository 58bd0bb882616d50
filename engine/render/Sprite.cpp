#include "engine/render/Sprite.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/core/Resources.h"

namespace engine {

Sprite::Sprite(std::shared_ptr<Texture> texture, PixelRect rect, Vector2 pivot, float pixelsPerUnit,
               std::string name)
    : _texture(std::move(texture)),
      _rect(rect),
      _pivot(pivot),
      _pixelsPerUnit(pixelsPerUnit > 0.0f ? pixelsPerUnit : 100.0f),
      _name(std::move(name)) {}

Vector2 Sprite::GetWorldSize() const {
    return {static_cast<float>(_rect.width) / _pixelsPerUnit,
            static_cast<float>(_rect.height) / _pixelsPerUnit};
}

namespace {

bool ReadNumberPair(const nlohmann::json& j, float& a, float& b) {
    if (!j.is_array() || j.size() != 2 || !j[0].is_number() || !j[1].is_number()) {
        return false;
    }
    a = j[0].get<float>();
    b = j[1].get<float>();
    return std::isfinite(a) && std::isfinite(b);
}

bool ReadRect(const nlohmann::json& j, PixelRect& r) {
    if (!j.is_array() || j.size() != 4) {
        return false;
    }
    int v[4];
    for (int i = 0; i < 4; ++i) {
        if (!j[i].is_number_integer()) {
            return false;
        }
        const auto n = j[i].get<long long>();
        if (n < 0 || n > 1'000'000) {
            return false;
        }
        v[i] = static_cast<int>(n);
    }
    r = {v[0], v[1], v[2], v[3]};
    return true;
}

}  // namespace

std::optional<SpriteFrameList> ParseSpriteFrameList(std::string_view json, int imageWidth,
                                                    int imageHeight, std::string& error) {
    const nlohmann::json root = nlohmann::json::parse(json, nullptr, false);
    if (root.is_discarded() || !root.is_object()) {
        error = "not a JSON object";
        return std::nullopt;
    }
    SpriteFrameList list;
    if (auto it = root.find("pixelsPerUnit"); it != root.end()) {
        if (!it->is_number() || !(it->get<float>() > 0.0f) || !std::isfinite(it->get<float>())) {
            error = "pixelsPerUnit must be a positive number";
            return std::nullopt;
        }
        list.pixelsPerUnit = it->get<float>();
    }
    auto frames = root.find("frames");
    if (frames == root.end() || !frames->is_array()) {
        error = "frames must be a list";
        return std::nullopt;
    }
    for (std::size_t i = 0; i < frames->size(); ++i) {
        const nlohmann::json& f = (*frames)[i];
        const std::string where = "frames[" + std::to_string(i) + "]";
        if (!f.is_object()) {
            error = where + " must be an object";
            return std::nullopt;
        }
        SpriteFrameDef def;
        if (auto n = f.find("name"); n != f.end() && n->is_string()) {
            def.name = n->get<std::string>();
        }
        auto rect = f.find("rect");
        if (rect == f.end() || !ReadRect(*rect, def.rect)) {
            error = where + ".rect must be [x, y, width, height] in whole pixels";
            return std::nullopt;
        }
        if (def.rect.width == 0 || def.rect.height == 0 ||
            def.rect.x + def.rect.width > imageWidth ||
            def.rect.y + def.rect.height > imageHeight) {
            error = where + ".rect lies outside the picture";
            return std::nullopt;
        }
        if (auto p = f.find("pivot");
            p != f.end() && !ReadNumberPair(*p, def.pivot.x, def.pivot.y)) {
            error = where + ".pivot must be [x, y]";
            return std::nullopt;
        }
        list.frames.push_back(std::move(def));
    }
    return list;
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
    auto list = ParseSpriteFrameList(text.str(), texture->GetWidth(), texture->GetHeight(), error);
    if (!list) {
        Log::Error("bad sprite frame list " + listPath.string() + ": " + error);
        return nullptr;
    }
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
        auto sheet = Resources::Load<SpriteSheet>(
            f.relative.substr(0, f.relative.size() - f.extension.size()));
        if (!sheet || sheet->frames.empty()) {
            return nullptr;
        }
        return sheet->frames.front();
    });
}

}  // namespace engine
