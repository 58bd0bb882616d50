#pragma once

#include <cstddef>
#include <cstdint>
#include <new>
#include <string>
#include <typeinfo>

namespace engine {

// The identity of a live engine object: a slot in the object table and the generation the slot had
// when the object was made. Once the object is destroyed the slot's generation moves on, so every
// id that named it reads as empty from then on (nothing dangles).
struct ObjectId {
    std::uint32_t index = 0;  // 0 is never a live slot
    std::uint32_t generation = 0;

    constexpr bool operator==(const ObjectId&) const = default;
    constexpr explicit operator bool() const { return index != 0; }
};

// Base of everything the engine owns and hands out handles to (game objects and components).
class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    ObjectId Id() const { return _id; }

    // Game objects and components come from the engine's block pool (see BlockPool): making and
    // destroying many of them costs the same per object however many there are.
    static void* operator new(std::size_t size);
    static void* operator new(std::size_t size, std::align_val_t alignment);
    static void operator delete(void* object, std::size_t size) noexcept;
    static void operator delete(void* object, std::size_t size,
                                std::align_val_t alignment) noexcept;

    // The live object with this id, or nullptr once it has been destroyed. Inline: every handle
    // is looked up through it.
    static Object* Resolve(ObjectId id) {
        if (id.index >= _tableSize) {
            return nullptr;
        }
        const TableSlot& slot = _table[id.index];
        return slot.generation == id.generation ? slot.object : nullptr;
    }

    // A slot of the object table (Object.cpp); slot 0 never holds an object.
    struct TableSlot {
        Object* object = nullptr;
        std::uint32_t generation = 1;
    };

private:
    // Where the table's slots are now, for the inline lookup.
    static inline const TableSlot* _table = nullptr;
    static inline std::size_t _tableSize = 0;

    ObjectId _id;
};

// The type's name without namespaces or template noise ("game::DialogManager" -> "DialogManager").
std::string ShortTypeName(const std::type_info& type);
template <class T>
std::string ShortTypeName() {
    return ShortTypeName(typeid(T));
}

}  // namespace engine
