/*
 * Parses the JSON frame list of a sheet and checks it against the size of its picture.
 * ParseSpriteFrameList reads the scale, then walks the frames, using ReadRect and ReadNumberPair
 * for the arrays. The first bad value sets the error and drops the whole list, so a caller gets
 * either a fully checked list or none.
 */
#include "engine/render/SpriteFrameList.h"

#include <cmath>
#include <nlohmann/json.hpp>

namespace engine {

namespace {

bool ReadNumberPair(const nlohmann::json& j, float& a, float& b) {
    if (!j.is_array() || j.size() != 2 || !j[0].is_number() || !j[1].is_number()) {
        return false;
    }
    a = j[0].get<float>();
    b = j[1].get<float>();
    // Checked after the conversion, because a JSON number such as 1e39 is beyond a float's range
    // and becomes infinite.
    return std::isfinite(a) && std::isfinite(b);
}

bool ReadRect(const nlohmann::json& j, PixelRect& r) {
    if (!j.is_array() || j.size() != 4) {
        return false;
    }
    int v[4];
    for (int i = 0; i < 4; ++i) {
        // A fractional form such as 10.0 is refused too, as it is not stored as an integer.
        if (!j[i].is_number_integer()) {
            return false;
        }
        const auto n = j[i].get<long long>();
        // The cap keeps x + width at 2,000,000 or less, so the caller's bounds sums fit an int.
        // Unsigned values too big for long long turn negative and fail here as well.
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
        // Written as !(value > 0) so that NaN would be refused as well.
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
        // A missing or non-string name is no error: it stays empty and LoadSheet makes one up.
        if (auto n = f.find("name"); n != f.end() && n->is_string()) {
            def.name = n->get<std::string>();
        }
        auto rect = f.find("rect");
        if (rect == f.end() || !ReadRect(*rect, def.rect)) {
            error = where + ".rect must be [x, y, width, height] in whole pixels";
            return std::nullopt;
        }
        // Touching the edge is allowed: in a picture 64 wide, x 48 with width 16 ends at 64 and
        // passes, width 17 does not.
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

}  // namespace engine
