#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

namespace engine {

// A text resource: the file's name without extension and its whole content (UTF-8; a byte-order
// mark at the start is removed).
struct TextAsset {
    std::string name;
    std::string text;
};

// One file found under the resource root.
struct ResourceFile {
    std::filesystem::path path;  // full path on disk
    std::string relative;        // path below the root with '/' separators, original case
    std::string name;            // file name without extension, original case
    std::string extension;       // lower case, with the dot (".png")
};

// The packaged resources. Paths are relative to the root (the "assets" folder), written with '/',
// without extension, and matched without regard to letter case: "stage/stage_001" finds
// "Stage/Stage_001.json". Each kind of resource has a loader registered for the extensions it
// reads; text (.txt .csv .json .bytes) is built in. Loaded resources are cached until
// UnloadAll(). A loader that fails logs its own message (naming the file) and returns nullptr.
class Resources {
public:
    template <class T>
    using Loader = std::function<std::shared_ptr<T>(const ResourceFile& file)>;

    // Sets the root and indexes its files. Returns false (and logs) when the folder is missing.
    static bool SetRoot(const std::filesystem::path& root);
    static const std::filesystem::path& Root();
    // The assets folder next to the executable, else the one in the source tree.
    static std::filesystem::path DefaultRoot(const std::filesystem::path& executable);

    template <class T>
    static void RegisterLoader(std::vector<std::string> extensions, Loader<T> loader) {
        RegisterErased(typeid(T), std::move(extensions),
                       [loader = std::move(loader)](
                           const ResourceFile& f) -> std::shared_ptr<void> { return loader(f); });
    }

    // The resource at `path`, or nullptr when there is none of this kind there.
    template <class T>
    static std::shared_ptr<T> Load(std::string_view path) {
        return std::static_pointer_cast<T>(LoadErased(typeid(T), path));
    }

    // Every resource of this kind in the folder and its subfolders, ordered by path.
    template <class T>
    static std::vector<std::shared_ptr<T>> LoadAll(std::string_view folder) {
        std::vector<std::shared_ptr<T>> result;
        for (auto& p : LoadAllErased(typeid(T), folder)) {
            result.push_back(std::static_pointer_cast<T>(std::move(p)));
        }
        return result;
    }

    // The file the path names for this kind, without loading it.
    template <class T>
    static const ResourceFile* Find(std::string_view path) {
        return FindErased(typeid(T), path);
    }

    // Every file in the folder and its subfolders, of any kind, ordered by path.
    static std::vector<const ResourceFile*> FilesIn(std::string_view folder);

    static void UnloadAll();

private:
    using ErasedLoader = std::function<std::shared_ptr<void>(const ResourceFile&)>;
    static void RegisterErased(std::type_index type, std::vector<std::string> extensions,
                               ErasedLoader loader);
    static std::shared_ptr<void> LoadErased(std::type_index type, std::string_view path);
    static std::vector<std::shared_ptr<void>> LoadAllErased(std::type_index type,
                                                            std::string_view folder);
    static const ResourceFile* FindErased(std::type_index type, std::string_view path);
};

}  // namespace engine
