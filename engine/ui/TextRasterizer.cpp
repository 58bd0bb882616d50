#include "engine/ui/TextRasterizer.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Resources.h"

namespace engine {
namespace {

constexpr const char* kSystemFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

struct FontState {
    bool tried = false;
    std::string path;
    std::map<int, TTF_Font*> bySize;

    ~FontState() {
        for (auto& [size, font] : bySize) {
            if (font != nullptr) {
                TTF_CloseFont(font);
            }
        }
        if (TTF_WasInit() != 0) {
            TTF_Quit();
        }
    }
};

FontState& State() {
    static FontState state;
    return state;
}

const std::string& FontPath() {
    FontState& s = State();
    if (s.tried) {
        return s.path;
    }
    s.tried = true;
    std::vector<std::filesystem::path> candidates;
    if (!Resources::Root().empty()) {
        candidates.push_back(Resources::Root() / "UI" / "Fonts" / "DejaVuSans.ttf");
    }
    candidates.emplace_back(kSystemFont);
    std::error_code ec;
    for (const auto& c : candidates) {
        if (std::filesystem::is_regular_file(c, ec)) {
            s.path = c.string();
            break;
        }
    }
    if (s.path.empty() || (TTF_WasInit() == 0 && TTF_Init() != 0)) {
        std::string looked;
        for (const auto& c : candidates) {
            looked += (looked.empty() ? "" : ", ") + c.string();
        }
        Log::Error("font DejaVuSans.ttf not found (looked in " + looked +
                   "; install fonts-dejavu-core): text is not drawn");
        s.path.clear();
    }
    return s.path;
}

TTF_Font* FontOfSize(int pixelSize) {
    const std::string& path = FontPath();
    if (path.empty()) {
        return nullptr;
    }
    pixelSize = std::clamp(pixelSize, 1, 512);
    FontState& s = State();
    auto it = s.bySize.find(pixelSize);
    if (it != s.bySize.end()) {
        return it->second;
    }
    TTF_Font* font = TTF_OpenFont(path.c_str(), pixelSize);
    if (font == nullptr) {
        Log::Error("cannot open font " + path + ": " + TTF_GetError());
    }
    s.bySize.emplace(pixelSize, font);
    return font;
}

struct Piece {
    std::string text;
    std::optional<Color> color;
    bool lineBreak = false;
};

// Words with their trailing spaces, and line breaks, in order.
std::vector<Piece> SplitWords(const std::vector<TextRun>& runs) {
    std::vector<Piece> pieces;
    for (const TextRun& run : runs) {
        std::size_t i = 0;
        while (i < run.text.size()) {
            if (run.text[i] == '\n') {
                pieces.push_back({"", run.color, true});
                ++i;
                continue;
            }
            std::size_t end = i;
            while (end < run.text.size() && run.text[end] != ' ' && run.text[end] != '\n') {
                ++end;
            }
            while (end < run.text.size() && run.text[end] == ' ') {
                ++end;
            }
            pieces.push_back({run.text.substr(i, end - i), run.color, false});
            i = end;
        }
    }
    return pieces;
}

void AppendToLine(TextLineRuns& line, const Piece& piece) {
    if (!line.empty() && line.back().color == piece.color) {
        line.back().text += piece.text;
    } else {
        line.push_back({piece.text, piece.color});
    }
}

Uint8 ToByte(float v) {
    return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

}  // namespace

bool TextRasterizer::FontAvailable() {
    return !FontPath().empty();
}

float TextRasterizer::MeasureWidth(std::string_view utf8, int pixelSize) {
    if (utf8.empty()) {
        return 0.0f;
    }
    TTF_Font* font = FontOfSize(pixelSize);
    const std::string text(utf8);
    int w = 0;
    if (font == nullptr || TTF_SizeUTF8(font, text.c_str(), &w, nullptr) != 0) {
        return 0.6f * static_cast<float>(pixelSize) * static_cast<float>(text.size());
    }
    return static_cast<float>(w);
}

float TextRasterizer::LineHeight(int pixelSize) {
    TTF_Font* font = FontOfSize(pixelSize);
    return font != nullptr ? static_cast<float>(TTF_FontLineSkip(font))
                           : 1.2f * static_cast<float>(pixelSize);
}

float TextRasterizer::LineWidth(const TextLineRuns& line, int pixelSize) {
    float w = 0.0f;
    for (const TextRun& run : line) {
        w += MeasureWidth(run.text, pixelSize);
    }
    return w;
}

std::vector<TextLineRuns> TextRasterizer::Layout(const std::vector<TextRun>& runs, int pixelSize,
                                                 float maxWidth) {
    std::vector<TextLineRuns> lines(1);
    float width = 0.0f;
    for (const Piece& piece : SplitWords(runs)) {
        if (piece.lineBreak) {
            lines.emplace_back();
            width = 0.0f;
            continue;
        }
        const float w = MeasureWidth(piece.text, pixelSize);
        // The trailing spaces of a word may hang over the edge.
        std::string_view word = piece.text;
        while (!word.empty() && word.back() == ' ') {
            word.remove_suffix(1);
        }
        const float wordWidth = MeasureWidth(word, pixelSize);
        if (maxWidth > 0.0f && width > 0.0f && width + wordWidth > maxWidth + 0.5f) {
            lines.emplace_back();
            width = 0.0f;
        }
        AppendToLine(lines.back(), piece);
        width += w;
    }
    return lines;
}

std::shared_ptr<Texture> TextRasterizer::Render(const std::vector<TextLineRuns>& lines,
                                                int pixelSize, Color color, float alignX) {
    TTF_Font* font = FontOfSize(pixelSize);
    if (font == nullptr || lines.empty()) {
        return nullptr;
    }
    const int lineHeight = TTF_FontLineSkip(font);
    std::vector<float> widths;
    float maxWidth = 0.0f;
    for (const auto& line : lines) {
        widths.push_back(LineWidth(line, pixelSize));
        maxWidth = std::max(maxWidth, widths.back());
    }
    const int w = static_cast<int>(std::ceil(maxWidth));
    const int h = lineHeight * static_cast<int>(lines.size());
    if (w <= 0 || h <= 0) {
        return nullptr;
    }
    SDL_Surface* canvas = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    if (canvas == nullptr) {
        return nullptr;
    }
    SDL_FillRect(canvas, nullptr, 0);
    for (std::size_t li = 0; li < lines.size(); ++li) {
        int x = static_cast<int>(std::lround((maxWidth - widths[li]) * alignX));
        for (const TextRun& run : lines[li]) {
            if (run.text.empty()) {
                continue;
            }
            const Color c = run.color.value_or(color);
            const SDL_Color fg{ToByte(c.r), ToByte(c.g), ToByte(c.b),
                               ToByte(run.color ? c.a : 1.0f)};
            SDL_Surface* glyphs = TTF_RenderUTF8_Blended(font, run.text.c_str(), fg);
            if (glyphs == nullptr) {
                continue;
            }
            SDL_SetSurfaceBlendMode(glyphs, SDL_BLENDMODE_NONE);
            SDL_Rect dst{x, static_cast<int>(li) * lineHeight, glyphs->w, glyphs->h};
            SDL_BlitSurface(glyphs, nullptr, canvas, &dst);
            x += glyphs->w;
            SDL_FreeSurface(glyphs);
        }
    }
    auto texture = std::make_shared<Texture>(w, h, "text");
    SDL_LockSurface(canvas);
    for (int y = 0; y < h; ++y) {
        std::memcpy(
            texture->Pixels().data() + static_cast<std::size_t>(y) * w * 4,
            static_cast<const Uint8*>(canvas->pixels) + static_cast<std::size_t>(y) * canvas->pitch,
            static_cast<std::size_t>(w) * 4);
    }
    SDL_UnlockSurface(canvas);
    SDL_FreeSurface(canvas);
    texture->MarkChanged();
    return texture;
}

}  // namespace engine
