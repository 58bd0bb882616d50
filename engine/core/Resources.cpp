/*
 * Indexes the files under a root folder and loads them on request through loaders registered by
 * type. SetRoot walks the folder, sorts the files and maps each extensionless lower-case path to
 * file indices. A load turns the path into a key, picks the first file under it whose extension
 * the type's loader accepts, and keeps the result in a cache shared by single and folder loads.
 * The cache and the key map both hold indices into the file list, so they are valid only for the
 * list they were built with. A process-state reset drops the cache alone and keeps the root, the
 * index and the loaders.
 */
#include "engine/core/Resources.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <unordered_map>

#include "engine/core/Log.h"
#include "engine/core/ProcessState.h"
#include "engine/core/StringUtil.h"

namespace engine {
namespace {

struct LoaderEntry {
    std::vector<std::string> extensions;
    std::function<std::shared_ptr<void>(const ResourceFile&)> load;
};

struct ResourceState {
    std::filesystem::path root;
    std::vector<ResourceFile> files;  // sorted by lower-case relative path
    // lower-case relative path without extension -> indices into files
    std::unordered_map<std::string, std::vector<std::size_t>> byKey;
    std::unordered_map<std::type_index, LoaderEntry> loaders;
    // The type is part of the key because one file may be loaded as several types, each with its
    // own result.
    std::map<std::pair<std::type_index, std::size_t>, std::shared_ptr<void>> cache;
    bool builtinsRegistered = false;
};

ResourceState& State() {
    static ResourceState state;
    return state;
}

// Back to the defaults when an engine is torn down (see ProcessState.h).
[[maybe_unused]] const bool kResetRegistered =
    RegisterProcessStateReset([] { State().cache.clear(); });

// Makes paths comparable whatever their case, slash direction or outer slashes: "\Sprites\Hero/"
// becomes "sprites/hero".
std::string NormalizeKey(std::string_view path) {
    std::string key = ToLowerAscii(path);
    std::replace(key.begin(), key.end(), '\\', '/');
    while (!key.empty() && key.front() == '/') {
        key.erase(key.begin());
    }
    while (!key.empty() && key.back() == '/') {
        key.pop_back();
    }
    return key;
}

std::shared_ptr<TextAsset> LoadText(const ResourceFile& file) {
    std::ifstream in(file.path, std::ios::binary);
    if (!in) {
        Log::Error("cannot read " + file.path.string());
        return nullptr;
    }
    std::ostringstream buffer;
    buffer << in.rdbuf();
    auto asset = std::make_shared<TextAsset>();
    asset->name = file.name;
    asset->text = std::move(buffer).str();
    // Drops a leading UTF-8 byte order mark so that the text begins with its real content.
    if (asset->text.starts_with("\xEF\xBB\xBF")) {
        asset->text.erase(0, 3);
    }
    return asset;
}

void EnsureBuiltins() {
    ResourceState& state = State();
    if (state.builtinsRegistered) {
        return;
    }
    // RegisterErased also comes through here before it stores a loader, so a custom TextAsset
    // loader replaces the built-in one and is not overwritten by it later.
    state.builtinsRegistered = true;
    state.loaders[typeid(TextAsset)] = {
        {".txt", ".csv", ".json", ".bytes"},
        [](const ResourceFile& f) -> std::shared_ptr<void> { return LoadText(f); }};
}

const LoaderEntry* LoaderFor(std::type_index type) {
    EnsureBuiltins();
    auto it = State().loaders.find(type);
    return it == State().loaders.end() ? nullptr : &it->second;
}

// An exact comparison: both sides are already lower-case and include the dot.
bool Accepts(const LoaderEntry& loader, const ResourceFile& file) {
    return std::find(loader.extensions.begin(), loader.extensions.end(), file.extension) !=
           loader.extensions.end();
}

std::shared_ptr<void> LoadIndex(std::type_index type, const LoaderEntry& loader,
                                std::size_t index) {
    ResourceState& state = State();
    auto key = std::make_pair(type, index);
    if (auto it = state.cache.find(key); it != state.cache.end()) {
        return it->second;
    }
    std::shared_ptr<void> loaded = loader.load(state.files[index]);
    // A failed load is not cached, so the next request tries the file again.
    if (loaded) {
        state.cache.emplace(key, loaded);
    }
    return loaded;
}

// The path must leave out the extension. Where hero.csv and hero.png share the key "hero", the
// loader's extensions decide, and the first acceptable file in path order wins.
std::optional<std::size_t> FindIndex(std::type_index type, std::string_view path) {
    const LoaderEntry* loader = LoaderFor(type);
    if (loader == nullptr) {
        return std::nullopt;
    }
    ResourceState& state = State();
    auto it = state.byKey.find(NormalizeKey(path));
    if (it == state.byKey.end()) {
        return std::nullopt;
    }
    for (std::size_t index : it->second) {
        if (Accepts(*loader, state.files[index])) {
            return index;
        }
    }
    return std::nullopt;
}

// The files in the folder and its subfolders, in path order.
std::vector<std::size_t> IndicesIn(std::string_view folder) {
    std::string prefix = NormalizeKey(folder);
    if (!prefix.empty()) {
        // The slash keeps folder "ui" from matching "ui2/a.txt". An empty folder leaves the prefix
        // empty, which matches all files.
        prefix += '/';
    }
    std::vector<std::size_t> indices;
    const ResourceState& state = State();
    for (std::size_t i = 0; i < state.files.size(); ++i) {
        if (ToLowerAscii(state.files[i].relative).starts_with(prefix)) {
            indices.push_back(i);
        }
    }
    return indices;
}

}  // namespace

bool Resources::SetRoot(const std::filesystem::path& root) {
    ResourceState& state = State();
    state.root = root;
    // Emptied before the folder is checked, so a missing root leaves no files rather than those of
    // the previous root.
    state.files.clear();
    state.byKey.clear();
    state.cache.clear();
    std::error_code ec;
    if (!std::filesystem::is_directory(root, ec)) {
        Log::Error("resource folder not found: " + root.string());
        return false;
    }
    // The iterator's paths are the root as given, a separator and the path below it: the names
    // are cut from that text (taking the paths apart, as lexically_relative, stem and extension
    // do, costs more than the rest of the walk).
    const std::string& rootText = root.native();
    // For root "assets" this is 7, which cuts "assets/ui/a.txt" to "ui/a.txt". A root that already
    // ends in a slash needs no extra place.
    const std::size_t below = rootText.size() + (rootText.ends_with('/') ? 0 : 1);
    for (auto it = std::filesystem::recursive_directory_iterator(
             root, std::filesystem::directory_options::skip_permission_denied, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
        // An entry whose type cannot be read is skipped, and increment then sets ec afresh. An
        // error from increment itself ends the walk, keeping the files found so far.
        if (!it->is_regular_file(ec)) {
            continue;
        }
        ResourceFile file;
        file.path = it->path();
        const std::string& full = file.path.native();
        file.relative = full.size() > below && full.starts_with(rootText)
                            ? full.substr(below)
                            : file.path.lexically_relative(root).generic_string();
        // As std::filesystem reads a file name: the extension starts at its last dot, unless
        // that dot begins the name (".hidden" has none).
        const std::string_view fileName =
            std::string_view(file.relative).substr(file.relative.rfind('/') + 1);
        const std::size_t dot = fileName.rfind('.');
        // "a.b.txt" gives the name "a.b" and the extension ".txt".
        const bool hasExtension = dot != std::string_view::npos && dot > 0;
        file.name = std::string(hasExtension ? fileName.substr(0, dot) : fileName);
        file.extension = hasExtension ? ToLowerAscii(fileName.substr(dot)) : std::string();
        state.files.push_back(std::move(file));
    }
    // Sorted by the lower-case path, each made once.
    std::vector<std::pair<std::string, std::size_t>> order;
    order.reserve(state.files.size());
    for (std::size_t i = 0; i < state.files.size(); ++i) {
        order.emplace_back(ToLowerAscii(state.files[i].relative), i);
    }
    // Paths that differ only in case tie on the text and are ordered by their index from the walk.
    std::sort(order.begin(), order.end());
    std::vector<ResourceFile> sorted;
    sorted.reserve(order.size());
    for (const auto& [lower, i] : order) {
        sorted.push_back(std::move(state.files[i]));
    }
    state.files = std::move(sorted);
    for (std::size_t i = 0; i < state.files.size(); ++i) {
        const ResourceFile& f = state.files[i];
        std::string key = NormalizeKey(f.relative);
        // "ui/hero.txt" loses four characters and becomes "ui/hero". Lower-casing ASCII keeps the
        // length, so the stored extension's size fits the key.
        key.resize(key.size() - f.extension.size());
        // Indices are added in rising order, which is why FindIndex meets the files of a key in
        // path order.
        state.byKey[key].push_back(i);
    }
    return true;
}

const std::filesystem::path& Resources::Root() {
    return State().root;
}

// Tries the folder beside the executable, then the installed one. The last fallback is returned
// without checking that it exists, so a bad path shows up only in SetRoot.
std::filesystem::path Resources::DefaultRoot(const std::filesystem::path& executable) {
    std::error_code ec;
    std::filesystem::path beside = executable.parent_path() / "assets";
    if (std::filesystem::is_directory(beside, ec)) {
        return beside;
    }
    std::filesystem::path installed =
        executable.parent_path() / ".." / "share" / "slingclimb" / "assets";
    if (std::filesystem::is_directory(installed, ec)) {
        return installed;
    }
#ifdef SLINGCLIMB_SOURCE_ASSETS_DIR
    return SLINGCLIMB_SOURCE_ASSETS_DIR;
#else
    return beside;
#endif
}

void Resources::RegisterErased(std::type_index type, std::vector<std::string> extensions,
                               ErasedLoader loader) {
    EnsureBuiltins();
    for (std::string& e : extensions) {
        // File extensions are stored in lower case, so a loader registered for ".PNG" would
        // otherwise match nothing.
        e = ToLowerAscii(e);
    }
    State().loaders[type] = {std::move(extensions), std::move(loader)};
    // Results made by the type's previous loader are dropped so that later loads use the new one.
    std::erase_if(State().cache, [type](const auto& entry) { return entry.first.first == type; });
}

std::shared_ptr<void> Resources::LoadErased(std::type_index type, std::string_view path) {
    auto index = FindIndex(type, path);
    if (!index) {
        return nullptr;
    }
    // The loader cannot be null here, since FindIndex gives an index only for a type that has one.
    return LoadIndex(type, *LoaderFor(type), *index);
}

std::vector<std::shared_ptr<void>> Resources::LoadAllErased(std::type_index type,
                                                            std::string_view folder) {
    std::vector<std::shared_ptr<void>> result;
    const LoaderEntry* loader = LoaderFor(type);
    if (loader == nullptr) {
        return result;
    }
    for (std::size_t i : IndicesIn(folder)) {
        if (!Accepts(*loader, State().files[i])) {
            continue;
        }
        // Files that fail to load are left out, so the result can be shorter than the list of
        // matching files.
        if (auto loaded = LoadIndex(type, *loader, i)) {
            result.push_back(std::move(loaded));
        }
    }
    return result;
}

// The pointers lead into the file list and hold only until the next SetRoot.
std::vector<const ResourceFile*> Resources::FilesIn(std::string_view folder) {
    std::vector<const ResourceFile*> files;
    for (std::size_t i : IndicesIn(folder)) {
        files.push_back(&State().files[i]);
    }
    return files;
}

// Finds the file a load would use without loading it; the pointer lasts until the next SetRoot.
const ResourceFile* Resources::FindErased(std::type_index type, std::string_view path) {
    auto index = FindIndex(type, path);
    return index ? &State().files[*index] : nullptr;
}

void Resources::UnloadAll() {
    // Drops only the cache's share: assets still held elsewhere live on, and a later load makes a
    // new copy.
    State().cache.clear();
}

}  // namespace engine
