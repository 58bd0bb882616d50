/*
 * Gives each Object a numbered slot in one growing table when it is constructed and releases the
 * slot when it is destroyed; Object::Resolve reads that table. Memory is a separate matter:
 * operator new and delete pick the block pool or the global heap from the size alone.
 * ShortTypeName cuts a demangled type name down to its last part.
 */
#include "engine/core/Object.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <vector>

#include "engine/core/BlockPool.h"
#include "engine/core/FreeSlots.h"

namespace engine {
namespace {

using Slot = Object::TableSlot;

// Objects made together get neighbouring slots (see FreeSlots): their handles are resolved
// together, several to a cache line.
struct ObjectTable {
    std::vector<Slot> slots = std::vector<Slot>(1);  // slot 0 stays unused
    FreeSlots free;
};

ObjectTable& Table() {
    static ObjectTable table;
    return table;
}

}  // namespace

Object::Object() {
    ObjectTable& t = Table();
    std::size_t index = 0;
    if (t.free.Empty()) {
        index = t.slots.size();
        t.slots.emplace_back();
        // Growing can move the slots, so the pointer and size that Resolve reads must be refreshed
        // here. Reusing a free slot moves nothing.
        _table = t.slots.data();
        _tableSize = t.slots.size();
    } else {
        index = t.free.Take();
    }
    Slot& slot = t.slots[index];
    slot.object = this;
    _id = {static_cast<std::uint32_t>(index), slot.generation};
}

Object::~Object() {
    ObjectTable& t = Table();
    Slot& slot = t.slots[_id.index];
    slot.object = nullptr;
    // An id taken at generation 1 stops matching once this makes it 2, even after another object
    // takes the slot.
    ++slot.generation;
    t.free.Add(_id.index);
}

namespace {

bool Pooled(std::size_t size) {
    return BlockPool::kServesObjects && size <= BlockPool::kMaxBlock;
}

}  // namespace

void* Object::operator new(std::size_t size) {
    return Pooled(size) ? BlockPool::Objects().Allocate(size) : ::operator new(size);
}

// Over-aligned types bypass the pool and pair with the aligned delete below.
void* Object::operator new(std::size_t size, std::align_val_t alignment) {
    return ::operator new(size, alignment);
}

void Object::operator delete(void* object, std::size_t size) noexcept {
    // Must choose as operator new did, so the size has to be the one that was allocated.
    if (Pooled(size)) {
        BlockPool::Objects().Free(object, size);
    } else {
        ::operator delete(object, size);
    }
}

void Object::operator delete(void* object, std::size_t size, std::align_val_t alignment) noexcept {
    ::operator delete(object, size, alignment);
}

std::string ShortTypeName(const std::type_info& type) {
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> demangled(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
    std::string name = status == 0 && demangled ? demangled.get() : type.name();
    // Drop template arguments, then namespaces.
    if (auto lt = name.find('<'); lt != std::string::npos) {
        // Cut first: in a::B<c::D> the last "::" lies inside the arguments.
        name.erase(lt);
    }
    if (auto colon = name.rfind("::"); colon != std::string::npos) {
        name.erase(0, colon + 2);
    }
    return name;
}

}  // namespace engine
