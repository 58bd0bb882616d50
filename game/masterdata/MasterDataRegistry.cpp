#include "game/masterdata/MasterDataRegistry.h"

#include <vector>

namespace game {
namespace {

std::vector<MasterDataRegistry::Entry>& Storage() {
    static std::vector<MasterDataRegistry::Entry> entries;
    return entries;
}

// The entries, with the game's own classes registered before the first use.
std::vector<MasterDataRegistry::Entry>& Entries() {
    static const bool registered = [] {
        RegisterGameMasterData();
        return true;
    }();
    (void)registered;
    return Storage();
}

}  // namespace

void MasterDataRegistry::Add(Entry entry) {
    // Registration runs while Entries() is being set up, so this reaches the storage directly.
    auto& entries = Storage();
    std::erase_if(entries, [&](const Entry& e) { return e.name == entry.name; });
    entries.push_back(std::move(entry));
}

void MasterDataRegistry::Unregister(std::string_view name) {
    std::erase_if(Entries(), [&](const Entry& e) { return e.name == name; });
}

const std::vector<MasterDataRegistry::Entry>& MasterDataRegistry::All() {
    return Entries();
}

const MasterDataRegistry::Entry* MasterDataRegistry::Find(std::string_view name) {
    for (const Entry& e : Entries()) {
        if (e.name == name) {
            return &e;
        }
    }
    return nullptr;
}

const MasterDataRegistry::Entry* MasterDataRegistry::Find(std::type_index type) {
    for (const Entry& e : Entries()) {
        if (e.type == type) {
            return &e;
        }
    }
    return nullptr;
}

}  // namespace game
