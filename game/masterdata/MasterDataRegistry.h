#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "game/masterdata/MasterDataBase.h"

namespace game {

// The record classes that master data tables can name, by class name (the table's file name
// followed by "MasterData"). Each entry creates a new object of its class; a class that is not a
// master record is listed too and creates nothing, so that the loader can report it.
//
// A record class may say what its table must hold, with two static members:
//   static constexpr std::array<std::string_view, N> Columns = {"Id", "Price"};
//       the header's first cells, in the order the record reads them;
//   static constexpr bool Required = true;
//       the game cannot run without the table, nor with a table that has no data rows.
class MasterDataRegistry {
public:
    struct Entry {
        std::string name;
        std::type_index type;
        // A new record, or nullptr when the class is not a MasterDataBase.
        std::function<std::shared_ptr<MasterDataBase>()> create;
        std::vector<std::string> columns;
        bool required = false;
    };

    template <class T>
    static void Register(std::string name) {
        Entry entry{std::move(name),
                    typeid(T),
                    [] { return std::shared_ptr<MasterDataBase>(); },
                    {},
                    false};
        if constexpr (std::is_base_of_v<MasterDataBase, T>) {
            entry.create = [] { return std::make_shared<T>(); };
        }
        if constexpr (requires { T::Columns; }) {
            entry.columns.assign(T::Columns.begin(), T::Columns.end());
        }
        if constexpr (requires { T::Required; }) {
            entry.required = T::Required;
        }
        Add(std::move(entry));
    }
    static void Unregister(std::string_view name);

    // The game's own classes are registered on first use.
    static const Entry* Find(std::string_view name);
    static const Entry* Find(std::type_index type);
    // Every registered class, in registration order.
    static const std::vector<Entry>& All();

private:
    static void Add(Entry entry);
};

// Lists the game's master record classes (called once by the registry).
void RegisterGameMasterData();

}  // namespace game
