#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>

#include "game/masterdata/MasterDataBase.h"

namespace game {

// The record classes that master data tables can name, by class name (the table's file name
// followed by "MasterData"). Each entry creates a new object of its class; a class that is not a
// master record is listed too and creates nothing, so that the loader can report it.
class MasterDataRegistry {
public:
    struct Entry {
        std::string name;
        std::type_index type;
        // A new record, or nullptr when the class is not a MasterDataBase.
        std::function<std::shared_ptr<MasterDataBase>()> create;
    };

    template <class T>
    static void Register(std::string name) {
        Entry entry{std::move(name), typeid(T), [] { return std::shared_ptr<MasterDataBase>(); }};
        if constexpr (std::is_base_of_v<MasterDataBase, T>) {
            entry.create = [] { return std::make_shared<T>(); };
        }
        Add(std::move(entry));
    }
    static void Unregister(std::string_view name);

    // The game's own classes are registered on first use.
    static const Entry* Find(std::string_view name);
    static const Entry* Find(std::type_index type);

private:
    static void Add(Entry entry);
};

// Lists the game's master record classes (called once by the registry).
void RegisterGameMasterData();

}  // namespace game
