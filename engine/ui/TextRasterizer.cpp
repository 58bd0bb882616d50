/*
 * Finds and opens the UI fonts, breaks coloured runs into lines and draws those lines into a
 * texture. FontPath locates a face's file once, BytesOf loads it, and FontOfSize opens and caches
 * a font for each size and outline from those bytes. Layout and RenderInto measure through the
 * same fonts, so lines broken at one pixel size must be rendered at that size and face to keep
 * their width. Without a usable font, measuring falls back to estimates and rendering returns an
 * empty size.
 */
#include "engine/ui/TextRasterizer.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/FileBytes.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"

namespace engine {
namespace {

// Where each face is looked for, in order: the packaged resources (UI/Fonts), then where its
// Debian package puts it, then (for the display face) a fallback font.
struct FaceFiles {
    const char* name;      // file name, also below the resource root's UI/Fonts
    const char* system;    // absolute path of the installed font
    const char* package;   // the Debian package that installs it
    const char* fallback;  // used when the face itself is missing (nullptr: none)
};

const FaceFiles& FilesOf(FontFace face) {
    static const FaceFiles body{"DejaVuSans.ttf", "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
                                "fonts-dejavu-core", nullptr};
    static const FaceFiles display{
        "Comfortaa-Bold.ttf", "/usr/share/fonts/truetype/comfortaa/Comfortaa-Bold.ttf",
        "fonts-comfortaa", "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"};
    return face == FontFace::Display ? display : body;
}

// What is known of one face, filled in on demand: FontPath sets tried and path, BytesOf sets read
// and bytes, and FontOfSize adds to bySize.
struct FaceState {
    bool tried = false;
    std::string path;
    // The file's bytes, read once: every size opens from them, so that a glyph drawn for the
    // first time reads nothing from the disk. Empty when the file cannot be read (each size then
    // opens the file, whose error names it).
    bool read = false;
    // Open fonts keep reading from this memory, so it must not change or move while bySize holds
    // any.
    std::vector<std::uint8_t> bytes;
    // By pixel size and outline width. An outlined face is a font of its own: switching one font's
    // outline on and off would empty its glyph cache twice for every outlined label.
    std::map<std::pair<int, int>, TTF_Font*> bySize;
};

struct FontState {
    FaceState faces[2];
    // SDL_ttf counts its users: the text holds one of its own, so that another part of the
    // program ending its use (a TTF_Quit of its own) cannot take the library from under the
    // fonts kept here.
    bool holdsLibrary = false;

    // Fonts are closed before the library they belong to is shut down. This body runs before the
    // members are destroyed, so the bytes the fonts read from still exist. A null entry is a size
    // that failed to open.
    ~FontState() {
        for (FaceState& face : faces) {
            for (auto& [size, font] : face.bySize) {
                if (font != nullptr) {
                    TTF_CloseFont(font);
                }
            }
        }
        if (holdsLibrary) {
            TTF_Quit();
        }
    }
};

FontState& State() {
    static FontState state;
    return state;
}

FaceState& StateOf(FontFace face) {
    return State().faces[face == FontFace::Display ? 1 : 0];
}

bool IsFile(const std::filesystem::path& path) {
    // With an error code the check does not throw; a path that cannot be examined counts as no
    // file.
    std::error_code ec;
    return std::filesystem::is_regular_file(path, ec);
}

// The face's own file, or empty; `looked` lists the places tried.
std::string FindOwnFile(const FaceFiles& files, std::string& looked) {
    std::vector<std::filesystem::path> candidates;
    if (!Resources::Root().empty()) {
        candidates.push_back(Resources::Root() / "UI" / "Fonts" / files.name);
    }
    candidates.emplace_back(files.system);
    for (const auto& c : candidates) {
        looked += (looked.empty() ? "" : ", ") + c.string();
        if (IsFile(c)) {
            return c.string();
        }
    }
    return {};
}

// The first call searches and logs, later ones return the stored answer, which is empty when the
// face cannot be used. Only the body face's branch starts SDL_ttf, so a caller about to open a
// display font must also ask for the body's path, as FontOfSize does.
const std::string& FontPath(FontFace face) {
    FaceState& s = StateOf(face);
    if (s.tried) {
        return s.path;
    }
    // Set before the search, so that a failed one is neither repeated nor logged for every label.
    s.tried = true;
    const FaceFiles& files = FilesOf(face);
    std::string looked;
    s.path = FindOwnFile(files, looked);
    if (face == FontFace::Display) {
        if (s.path.empty()) {
            // The display face falls back first to its listed substitute, then to the body's file,
            // which may itself be empty.
            s.path = files.fallback != nullptr && IsFile(files.fallback)
                         ? std::string(files.fallback)
                         : FontPath(FontFace::Body);
            Log::Warning(std::string("display font ") + files.name + " not found (looked in " +
                         looked + "; install " + files.package + "): using " +
                         (s.path.empty() ? std::string("no font") : s.path));
        }
        return s.path;
    }
    if (!s.path.empty() && !State().holdsLibrary) {
        if (TTF_Init() != 0) {
            Log::Error(std::string("text is not drawn: ") + TTF_GetError());
            // An empty path makes later callers treat the face as missing, and returning here
            // skips the "not found" message, which would be untrue.
            s.path.clear();
            return s.path;
        }
        State().holdsLibrary = true;
    }
    if (s.path.empty()) {
        Log::Error(std::string("font ") + files.name + " not found (looked in " + looked +
                   "; install " + files.package + "): text is not drawn");
    }
    return s.path;
}

const std::vector<std::uint8_t>& BytesOf(FaceState& s) {
    if (!s.read) {
        // Marked first, so a failed read is not tried again.
        s.read = true;
        FileBytesError error{};
        // The limit is INT_MAX because SDL_RWFromConstMem takes the size as an int.
        if (auto bytes = ReadFileBytes(s.path, INT_MAX, error)) {
            s.bytes = std::move(*bytes);
        }
    }
    return s.bytes;
}

// The face at a pixel size, drawing its glyphs grown by `outline` pixels (0: plain).
TTF_Font* FontOfSize(int pixelSize, FontFace face, int outline = 0) {
    const std::string& path = FontPath(face);
    // The body's path is checked for the display face too: it is empty when SDL_ttf did not start.
    if (path.empty() || FontPath(FontFace::Body).empty()) {
        return nullptr;
    }
    // Clamped before the key is made, so sizes 600 and 512 share one font.
    pixelSize = std::clamp(pixelSize, 1, 512);
    FaceState& s = StateOf(face);
    const std::pair key{pixelSize, outline};
    auto it = s.bySize.find(key);
    if (it != s.bySize.end()) {
        return it->second;
    }
    const std::vector<std::uint8_t>& bytes = BytesOf(s);
    // SDL_RWFromConstMem does not copy the bytes. The 1 hands only the stream to the font, which
    // closes it; the memory stays with the FaceState.
    TTF_Font* font =
        bytes.empty()
            ? TTF_OpenFont(path.c_str(), pixelSize)
            : TTF_OpenFontRW(SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())), 1,
                             pixelSize);
    if (font == nullptr) {
        Log::Error("cannot open font " + path + ": " + TTF_GetError());
    } else if (outline > 0) {
        TTF_SetFontOutline(font, outline);
    }
    // A failed open is stored as null too, so its error is logged once for that size and outline.
    s.bySize.emplace(key, font);
    return font;
}

// The unit Layout places on a line: a word with its spaces, or a line break, whose text is empty.
struct Piece {
    std::string text;
    std::optional<Color> color;
    bool lineBreak = false;
};

// Words with their trailing spaces, and line breaks, in order.
std::vector<Piece> SplitWords(const std::vector<TextRun>& runs) {
    // "ab  cd\ne" becomes "ab  ", "cd", a break and "e". The end of a run also ends a piece, so a
    // word in two colours is two pieces.
    std::vector<Piece> pieces;
    for (const TextRun& run : runs) {
        std::size_t i = 0;
        while (i < run.text.size()) {
            if (run.text[i] == '\n') {
                pieces.push_back({"", run.color, true});
                ++i;
                continue;
            }
            // Any character here other than a newline is taken by one of the two loops, so end
            // passes i and the outer loop advances.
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
    // Neighbours of one colour become one run, which is then measured and drawn in a single call.
    if (!line.empty() && line.back().color == piece.color) {
        line.back().text += piece.text;
    } else {
        line.push_back({piece.text, piece.color});
    }
}

Uint8 ToByte(float v) {
    // Rounds to the nearest step: 0.5 gives 127.5 and so 128. Values outside 0..1 are clamped, as
    // they would not fit a byte.
    return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

}  // namespace

// Does the search and the file reading ahead of the first label; the fonts themselves are still
// opened by FontOfSize, size by size.
void TextRasterizer::PrepareFonts() {
    for (const FontFace face : {FontFace::Body, FontFace::Display}) {
        if (!FontPath(face).empty()) {
            BytesOf(StateOf(face));
        }
    }
}

bool TextRasterizer::FontAvailable(FontFace face) {
    return !FontPath(FontFace::Body).empty() && !FontPath(face).empty();
}

float TextRasterizer::MeasureWidth(std::string_view utf8, int pixelSize, FontFace face) {
    if (utf8.empty()) {
        return 0.0f;
    }
    TTF_Font* font = FontOfSize(pixelSize, face);
    // A string_view need not end in a zero, which SDL_ttf's C string does.
    const std::string text(utf8);
    int w = 0;
    if (font == nullptr || TTF_SizeUTF8(font, text.c_str(), &w, nullptr) != 0) {
        // An estimate that lets layout go on without a font: 5 bytes at 10 pixels count as 30. It
        // counts bytes, so a character of several bytes weighs more.
        return 0.6f * static_cast<float>(pixelSize) * static_cast<float>(text.size());
    }
    return static_cast<float>(w);
}

float TextRasterizer::LineHeight(int pixelSize, FontFace face) {
    TTF_Font* font = FontOfSize(pixelSize, face);
    return font != nullptr ? static_cast<float>(TTF_FontLineSkip(font))
                           : 1.2f * static_cast<float>(pixelSize);
}

float TextRasterizer::LineWidth(const TextLineRuns& line, int pixelSize, FontFace face) {
    float w = 0.0f;
    for (const TextRun& run : line) {
        w += MeasureWidth(run.text, pixelSize, face);
    }
    return w;
}

std::vector<TextLineRuns> TextRasterizer::Layout(const std::vector<TextRun>& runs, int pixelSize,
                                                 float maxWidth, FontFace face) {
    // There is one line from the start, so empty text still has the height of a line.
    std::vector<TextLineRuns> lines(1);
    float width = 0.0f;
    for (const Piece& piece : SplitWords(runs)) {
        if (piece.lineBreak) {
            lines.emplace_back();
            width = 0.0f;
            continue;
        }
        // A maxWidth of 0 or less means no wrapping; nothing is measured then, and only line
        // breaks start new lines.
        if (maxWidth > 0.0f) {
            // The trailing spaces of a word may hang over the edge.
            std::string_view word = piece.text;
            while (!word.empty() && word.back() == ' ') {
                word.remove_suffix(1);
            }
            // A word at the start of a line stays there even if it is too wide, since moving it
            // would only leave an empty line behind. The half pixel forgives rounding: 101 pixels
            // still fit in 100.6.
            if (width > 0.0f && width + MeasureWidth(word, pixelSize, face) > maxWidth + 0.5f) {
                lines.emplace_back();
                width = 0.0f;
            }
            // The spaces count towards where the next word starts. With a limit of 100 and 60
            // used, a word of 40 plus a space of 5 fits and brings the width to 105, so the next
            // word wraps.
            width += MeasureWidth(piece.text, pixelSize, face);
        }
        AppendToLine(lines.back(), piece);
    }
    return lines;
}

std::shared_ptr<Texture> TextRasterizer::Render(const std::vector<TextLineRuns>& lines,
                                                int pixelSize, Color color, float alignX,
                                                FontFace face, TextOutline outline) {
    auto texture = std::make_shared<Texture>(0, 0, "text");
    const Size drawn = RenderInto(*texture, lines, pixelSize, color, alignX, face, outline);
    // An empty size means nothing was drawn, and the caller gets no texture at all.
    return drawn.width > 0 ? texture : nullptr;
}

// Composes the lines on a temporary surface and copies it to the target's top-left corner. The
// returned size is the part in use, since the target may be larger. The returns with an empty size
// come before the target is touched, so it then keeps its old pixels.
TextRasterizer::Size TextRasterizer::RenderInto(Texture& target,
                                                const std::vector<TextLineRuns>& lines,
                                                int pixelSize, Color color, float alignX,
                                                FontFace face, TextOutline outline) {
    TTF_Font* font = FontOfSize(pixelSize, face);
    if (font == nullptr || lines.empty()) {
        return {};
    }
    const int lineHeight = TTF_FontLineSkip(font);
    const int border = std::clamp(outline.width, 0, pixelSize);
    // If this font cannot be opened the text is drawn without its outline, still inset by the
    // border.
    TTF_Font* outlined = border > 0 ? FontOfSize(pixelSize, face, border) : nullptr;
    std::vector<float> widths;
    float maxWidth = 0.0f;
    for (const auto& line : lines) {
        widths.push_back(LineWidth(line, pixelSize, face));
        maxWidth = std::max(maxWidth, widths.back());
    }
    // The border is added on both sides: two lines of 20 pixels, 50 wide, with a border of 2 need
    // 54 x 44.
    const int w = static_cast<int>(std::ceil(maxWidth)) + 2 * border;
    const int h = lineHeight * static_cast<int>(lines.size()) + 2 * border;
    if (w <= 0 || h <= 0) {
        return {};
    }
    // RGBA32 names the order of the bytes in memory on any machine, so the rows can be copied
    // below without conversion.
    SDL_Surface* canvas = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    if (canvas == nullptr) {
        return {};
    }
    SDL_FillRect(canvas, nullptr, 0);
    for (std::size_t li = 0; li < lines.size(); ++li) {
        // Shifts a line by its share of the free space: 60 wide among 100 at alignX 0.5 starts at
        // 20.
        int x = static_cast<int>(std::lround((maxWidth - widths[li]) * alignX));
        for (const TextRun& run : lines[li]) {
            if (run.text.empty()) {
                continue;
            }
            // A run's own colour keeps its alpha, while the default colour is drawn opaque; Text
            // applies the label's alpha when it draws the picture, so using it here would count it
            // twice.
            const Color c = run.color.value_or(color);
            const SDL_Color fg{ToByte(c.r), ToByte(c.g), ToByte(c.b),
                               ToByte(run.color ? c.a : 1.0f)};
            const int top = static_cast<int>(li) * lineHeight;
            if (outlined != nullptr) {
                // The outline is the glyphs grown by the border, drawn first; the glyphs go
                // over it, blended, so their soft edges meet the outline's colour.
                const SDL_Color line{ToByte(outline.color.r), ToByte(outline.color.g),
                                     ToByte(outline.color.b), ToByte(outline.color.a)};
                SDL_Surface* around = TTF_RenderUTF8_Blended(outlined, run.text.c_str(), line);
                if (around != nullptr) {
                    SDL_SetSurfaceBlendMode(around, SDL_BLENDMODE_BLEND);
                    // The outlined glyphs reach one border further on each side, so they start at
                    // x while the plain ones start at x + border.
                    SDL_Rect dst{x, top, around->w, around->h};
                    SDL_BlitSurface(around, nullptr, canvas, &dst);
                    SDL_FreeSurface(around);
                }
            }
            SDL_Surface* glyphs = TTF_RenderUTF8_Blended(font, run.text.c_str(), fg);
            if (glyphs == nullptr) {
                continue;
            }
            // Without an outline the pixels are copied as they are, alpha included; blending onto
            // the empty canvas would darken the soft edges.
            SDL_SetSurfaceBlendMode(glyphs, border > 0 ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
            SDL_Rect dst{x + border, top + border, glyphs->w, glyphs->h};
            SDL_BlitSurface(glyphs, nullptr, canvas, &dst);
            x += glyphs->w;
            SDL_FreeSurface(glyphs);
        }
    }
    // The target only grows, each side by itself: 100 x 20 asked to hold 60 x 40 becomes 100 x 40.
    // One that is large enough is cleared instead, so nothing of a longer earlier text remains
    // beside the new one.
    if (target.GetWidth() < w || target.GetHeight() < h) {
        target.Resize(std::max(target.GetWidth(), w), std::max(target.GetHeight(), h));
    } else {
        std::fill(target.Pixels().begin(), target.Pixels().end(), std::uint8_t{0});
    }
    const auto stride = static_cast<std::size_t>(target.GetWidth()) * 4;
    SDL_LockSurface(canvas);
    // Copied row by row because the two row lengths differ: the target may be wider than the
    // picture, and the surface has its own pitch.
    for (int y = 0; y < h; ++y) {
        std::memcpy(
            target.Pixels().data() + static_cast<std::size_t>(y) * stride,
            static_cast<const Uint8*>(canvas->pixels) + static_cast<std::size_t>(y) * canvas->pitch,
            static_cast<std::size_t>(w) * 4);
    }
    SDL_UnlockSurface(canvas);
    SDL_FreeSurface(canvas);
    target.MarkChanged();
    return {w, h};
}

}  // namespace engine
