#include <gtest/gtest.h>
#include <png.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/render/Texture.h"
#include "support/EngineFixture.h"
#include "support/TempDirectory.h"

namespace {

using engine::Texture;

class TextureFileTest : public testing_support::EngineTest {
protected:
    // A 2 x 2 PNG of the given libpng simplified format from raw samples.
    std::filesystem::path WritePng(const std::string& name, png_uint_32 format, const void* samples,
                                   const void* colormap = nullptr, int colormapEntries = 0) {
        png_image image{};
        image.version = PNG_IMAGE_VERSION;
        image.width = 2;
        image.height = 2;
        image.format = format;
        image.colormap_entries = static_cast<png_uint_32>(colormapEntries);
        const auto path = _temp.Path() / name;
        EXPECT_NE(png_image_write_to_file(&image, path.c_str(), 0, samples, 0, colormap), 0)
            << image.message;
        return path;
    }
    std::vector<std::uint32_t> PixelsOf(const Texture& t) {
        return {t.PixelAt(0, 0), t.PixelAt(1, 0), t.PixelAt(0, 1), t.PixelAt(1, 1)};
    }
    bool LogsName(const std::filesystem::path& path) const {
        for (const auto& e : Logs()) {
            if (e.type == engine::LogType::Error &&
                e.text.starts_with("cannot load image " + path.string() + ": ")) {
                return true;
            }
        }
        return false;
    }
    testing_support::TempDirectory _temp;
};

// Every stored layout comes out as RGBA with its values as stored.
TEST_F(TextureFileTest, EveryPngLayoutDecodesToRgba) {
    const std::uint8_t grey[] = {0, 128, 255, 64};
    const std::uint8_t greyAlpha[] = {10, 255, 20, 128, 30, 0, 40, 64};
    const std::uint8_t rgb[] = {255, 0, 0, 0, 255, 0, 0, 0, 255, 1, 2, 3};
    const std::uint16_t rgb16[] = {0x1234, 0xFFFF, 0,      0x8000, 0x0100, 0x00FF,
                                   0xABCD, 0x5555, 0xAAAA, 0,      0,      0xFFFF};
    const std::uint8_t palette[] = {255, 0, 0, 255, 0, 0, 255, 128};
    const std::uint8_t indices[] = {0, 1, 1, 0};
    struct Case {
        const char* name;
        png_uint_32 format;
        const void* samples;
        const void* colormap;
        int entries;
        std::vector<std::uint32_t> expected;
    };
    const Case cases[] = {
        {"grey.png",
         PNG_FORMAT_GRAY,
         grey,
         nullptr,
         0,
         {0x000000FF, 0x808080FF, 0xFFFFFFFF, 0x404040FF}},
        {"grey_alpha.png",
         PNG_FORMAT_GA,
         greyAlpha,
         nullptr,
         0,
         {0x0A0A0AFF, 0x14141480, 0x1E1E1E00, 0x28282840}},
        {"rgb.png",
         PNG_FORMAT_RGB,
         rgb,
         nullptr,
         0,
         {0xFF0000FF, 0x00FF00FF, 0x0000FFFF, 0x010203FF}},
        {"rgb16.png",
         PNG_FORMAT_LINEAR_RGB,
         rgb16,
         nullptr,
         0,
         {0x12FF00FF, 0x800100FF, 0xAB55AAFF, 0x0000FFFF}},
        {"palette.png",
         PNG_FORMAT_RGBA_COLORMAP,
         indices,
         palette,
         2,
         {0xFF0000FF, 0x0000FF80, 0x0000FF80, 0xFF0000FF}},
    };
    for (const Case& c : cases) {
        const auto path = WritePng(c.name, c.format, c.samples, c.colormap, c.entries);
        const auto texture = Texture::LoadFile(path);
        ASSERT_TRUE(texture) << c.name;
        EXPECT_EQ(texture->GetWidth(), 2);
        EXPECT_EQ(texture->GetName(), std::filesystem::path(c.name).stem().string());
        EXPECT_EQ(PixelsOf(*texture), c.expected) << c.name;
        EXPECT_EQ(texture->Pixels().size(), 16u);
    }
    EXPECT_TRUE(Logs().empty());
}

// The size comes from the file's header; the pixels are read at their first use, so a file that
// goes away in between is reported then, and the picture keeps its size, transparent.
TEST_F(TextureFileTest, PixelsAreReadAtTheirFirstUse) {
    Texture original(3, 5);
    original.Pixels()[0] = 200;
    original.Pixels()[3] = 255;
    const auto kept = _temp.Path() / "kept.png";
    const auto gone = _temp.Path() / "gone.png";
    ASSERT_TRUE(original.SavePng(kept));
    ASSERT_TRUE(original.SavePng(gone));
    const auto texture = Texture::LoadFile(kept);
    const auto lost = Texture::LoadFile(gone);
    ASSERT_TRUE(texture && lost);
    std::filesystem::remove(gone);
    std::filesystem::rename(kept, _temp.Path() / "moved.png");
    EXPECT_EQ(lost->GetWidth(), 3);
    EXPECT_EQ(lost->GetHeight(), 5);
    EXPECT_TRUE(Logs().empty());

    EXPECT_EQ(lost->PixelAt(0, 0), 0u);
    EXPECT_TRUE(LogsName(gone));
    EXPECT_EQ(lost->Pixels().size(), 3u * 5u * 4u);
    ClearLogs();
    EXPECT_EQ(lost->PixelAt(0, 0), 0u);
    EXPECT_TRUE(Logs().empty()) << "reported once";

    // Written over before it was used: the new pixels show (the picture was not read yet).
    Texture other(3, 5);
    other.Pixels()[1] = 77;
    ASSERT_TRUE(other.SavePng(kept));
    EXPECT_EQ(texture->PixelAt(0, 0) >> 16 & 0xFF, 77u);
}

// A file that is no picture, or whose header is damaged, is refused when loaded; damage further
// in is found at the first use. Either way the message names the file.
TEST_F(TextureFileTest, DamagedPicturesAreReportedNamingTheFile) {
    Texture original(40, 30);
    for (std::size_t i = 0; i < original.Pixels().size(); ++i) {
        original.Pixels()[i] = static_cast<std::uint8_t>(i * 7);
    }
    const auto good = _temp.Path() / "good.png";
    ASSERT_TRUE(original.SavePng(good));
    std::ifstream in(good, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::string scrambled = bytes;
    for (std::size_t i = 60; i < scrambled.size() - 20; i += 5) {
        scrambled[i] = static_cast<char>(scrambled[i] ^ 0x5A);
    }
    std::string huge = bytes;
    huge[16] = huge[20] = '\x01';  // 16.7 million pixels a side
    std::string flat = bytes;
    flat[16] = flat[17] = flat[18] = flat[19] = '\0';  // no width

    struct Case {
        const char* file;
        std::string content;
        bool refusedAtLoad;
    };
    const Case cases[] = {
        {"empty.png", "", true},
        {"text.png", "this is not a picture", true},
        {"signature_only.png", bytes.substr(0, 8), true},
        {"huge.png", huge, true},
        {"no_width.png", flat, true},
        {"cut_after_header.png", bytes.substr(0, 40), false},
        {"cut_in_the_pixels.png", bytes.substr(0, bytes.size() / 2), false},
        {"scrambled.png", scrambled, false},
    };
    for (const Case& c : cases) {
        ClearLogs();
        const auto path = _temp.Write(c.file, c.content);
        const auto texture = Texture::LoadFile(path);
        if (c.refusedAtLoad) {
            EXPECT_FALSE(texture) << c.file;
            EXPECT_TRUE(LogsName(path)) << c.file;
            continue;
        }
        ASSERT_TRUE(texture) << c.file;
        EXPECT_TRUE(Logs().empty()) << c.file;
        EXPECT_EQ(texture->PixelAt(0, 0), 0u) << c.file;
        EXPECT_TRUE(LogsName(path)) << c.file;
        EXPECT_EQ(texture->Pixels().size(), 40u * 30u * 4u) << c.file;
    }
}

// Decoding ahead gives the same pixels as decoding at the first use, whichever comes first, and
// a damaged picture is still reported (on the frame's thread) at its first use.
TEST_F(TextureFileTest, DecodingAheadGivesTheSamePixelsWhicheverComesFirst) {
    std::vector<std::filesystem::path> files;
    for (int i = 0; i < 12; ++i) {
        Texture picture(64, 48);
        for (std::size_t p = 0; p < picture.Pixels().size(); ++p) {
            picture.Pixels()[p] = static_cast<std::uint8_t>(p * 13 + static_cast<std::size_t>(i));
        }
        files.push_back(_temp.Path() / ("picture_" + std::to_string(i) + ".png"));
        ASSERT_TRUE(picture.SavePng(files.back()));
    }
    const auto damaged = _temp.Path() / "damaged.png";
    {
        std::ifstream in(files[0], std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)),
                                std::istreambuf_iterator<char>());
        _temp.Write("damaged.png", bytes.substr(0, bytes.size() / 2));
    }
    for (bool stopEarly : {false, true}) {
        ClearLogs();
        std::vector<std::shared_ptr<Texture>> textures;
        for (const auto& file : files) {
            textures.push_back(Texture::LoadFile(file));
        }
        textures.push_back(Texture::LoadFile(damaged));
        auto ahead = std::make_unique<engine::TextureDecodeAhead>(textures);
        if (stopEarly) {
            ahead.reset();  // the rest are decoded at their first use
        }
        // Used in reverse order: the last ones are most likely not decoded yet.
        for (int i = static_cast<int>(files.size()) - 1; i >= 0; --i) {
            const auto reference = Texture::LoadFile(files[static_cast<std::size_t>(i)]);
            EXPECT_EQ(textures[static_cast<std::size_t>(i)]->Pixels(), reference->Pixels()) << i;
        }
        EXPECT_TRUE(Logs().empty());
        EXPECT_EQ(textures.back()->Pixels().size(), 64u * 48u * 4u);
        EXPECT_TRUE(LogsName(damaged));
    }
}

// Once a device holds a file's picture its pixels may go back to the file; used again, they are
// the file's as before. Pixels that are not the file's (written, or a stand-in for a damaged file)
// stay, and so do a picture's made in memory.
TEST_F(TextureFileTest, ReleasedPixelsComeBackFromTheFileAndOnlyTheFilesAreReleased) {
    Texture original(3, 2);
    for (std::size_t i = 0; i < original.Pixels().size(); ++i) {
        original.Pixels()[i] = static_cast<std::uint8_t>(40 + i);
    }
    const auto file = _temp.Path() / "picture.png";
    ASSERT_TRUE(original.SavePng(file));

    const auto texture = Texture::LoadFile(file);
    ASSERT_TRUE(texture);
    EXPECT_FALSE(texture->ReleasePixels()) << "not decoded yet: nothing to let go of";
    EXPECT_EQ(texture->Pixels(), original.Pixels());
    const std::uint64_t revision = texture->Revision();
    EXPECT_TRUE(texture->ReleasePixels());
    EXPECT_FALSE(texture->PixelsInMemory());
    texture->Preload();
    EXPECT_FALSE(texture->PixelsInMemory()) << "a device holds them: preloading leaves them";
    EXPECT_EQ(texture->Pixels(), original.Pixels());
    EXPECT_EQ(texture->Revision(), revision) << "the same picture: nothing to upload again";

    texture->Pixels()[0] = 1;
    texture->MarkChanged();
    EXPECT_FALSE(texture->ReleasePixels()) << "written: only memory holds these pixels";
    EXPECT_EQ(texture->Pixels()[0], 1);
    EXPECT_FALSE(original.ReleasePixels()) << "made in memory";

    _temp.Write("damaged.png", "not a picture either");
    const auto pending = Texture::LoadFile(file);
    std::filesystem::copy_file(_temp.Path() / "damaged.png", file,
                               std::filesystem::copy_options::overwrite_existing);
    pending->Preload();
    EXPECT_TRUE(pending->PixelsInMemory()) << "preloading decodes a picture never decoded";
    EXPECT_TRUE(LogsName(file));
    EXPECT_FALSE(pending->ReleasePixels()) << "the transparent stand-in is not the file's";
}

// Pictures decoded ahead that nothing used go back to their files when asked; those used keep
// their pixels.
TEST_F(TextureFileTest, PicturesDecodedAheadButUnusedGoBackToTheirFiles) {
    Texture first(2, 2);
    first.Pixels()[3] = 255;
    Texture second(2, 2);
    second.Pixels()[7] = 200;
    const auto used = _temp.Path() / "used.png";
    const auto unused = _temp.Path() / "unused.png";
    ASSERT_TRUE(first.SavePng(used));
    ASSERT_TRUE(first.SavePng(unused));
    const auto usedTexture = Texture::LoadFile(used);
    const auto unusedTexture = Texture::LoadFile(unused);
    engine::TextureDecodeAhead ahead({usedTexture, unusedTexture});
    EXPECT_EQ(usedTexture->Pixels(), first.Pixels());
    std::this_thread::sleep_for(std::chrono::milliseconds(100));  // the second is decoded too
    ahead.ReleaseUnused();
    // Both files change: only the picture that went back to its file shows it.
    ASSERT_TRUE(second.SavePng(used));
    ASSERT_TRUE(second.SavePng(unused));
    EXPECT_EQ(usedTexture->Pixels(), first.Pixels());
    EXPECT_EQ(unusedTexture->Pixels(), second.Pixels());
}

}  // namespace
