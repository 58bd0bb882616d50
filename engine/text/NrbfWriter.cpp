#include <cstring>
#include <map>
#include <string>

#include "engine/text/MemoryBuffer.h"
#include "engine/text/Nrbf.h"
#include "engine/text/NrbfNames.h"

namespace engine {
namespace {

using namespace nrbf;

// Writes the format's fields, each as its own write to the buffer (the buffer's growth depends on
// the split, and the stored block must match the platform's byte for byte).
class RecordWriter {
public:
    void Byte(std::uint8_t value) { _buffer.WriteByte(value); }
    void Int32(std::int32_t value) {
        std::uint8_t bytes[4];
        const auto u = static_cast<std::uint32_t>(value);
        for (int i = 0; i < 4; ++i) {
            bytes[i] = static_cast<std::uint8_t>(u >> (8 * i));
        }
        _buffer.Write(bytes);
    }
    // A length-prefixed UTF-8 string: the 7-bit prefix byte by byte, then the text in one write.
    void String(std::string_view text) {
        auto length = static_cast<std::uint32_t>(text.size());
        while (length >= 0x80) {
            Byte(static_cast<std::uint8_t>(length | 0x80));
            length >>= 7;
        }
        Byte(static_cast<std::uint8_t>(length));
        _buffer.Write(std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
    }
    // The elements of a primitive array: one write.
    void Int32Array(const std::vector<std::int32_t>& values) {
        std::vector<std::uint8_t> bytes(values.size() * 4);
        for (std::size_t i = 0; i < values.size(); ++i) {
            const auto u = static_cast<std::uint32_t>(values[i]);
            for (std::size_t b = 0; b < 4; ++b) {
                bytes[i * 4 + b] = static_cast<std::uint8_t>(u >> (8 * b));
            }
        }
        _buffer.Write(bytes);
    }

    void Header() {
        Byte(SerializedStreamHeader);
        Int32(1);   // root id
        Int32(-1);  // header id
        Int32(1);   // major version
        Int32(0);   // minor version
    }
    void ClassHeader(std::int32_t id, std::string_view name,
                     std::initializer_list<std::string_view> members) {
        Byte(SystemClassWithMembersAndTypes);
        Int32(id);
        String(name);
        Int32(static_cast<std::int32_t>(members.size()));
        for (const std::string_view m : members) {
            String(m);
        }
    }
    void Reference(std::int32_t id) {
        Byte(MemberReference);
        Int32(id);
    }
    void End() { Byte(MessageEnd); }

    std::vector<std::uint8_t> Result() const { return _buffer.Buffer(); }

private:
    MemoryBuffer _buffer;
};

// How one generic argument's values are described and written.
struct IntTraits {
    static constexpr std::string_view TypeName = kInt32TypeName;
    static void MemberType(RecordWriter& w) { w.Byte(Primitive); }
    static void MemberInfo(RecordWriter& w) { w.Byte(kPrimitiveInt32); }
};
struct StringTraits {
    static constexpr std::string_view TypeName = kStringTypeName;
    static void MemberType(RecordWriter& w) { w.Byte(BinaryType::String); }
    static void MemberInfo(RecordWriter&) {}
};

// Object ids are handed out in the order objects are met; classes nested by value take negative
// ids from the same counter; a string already written is referenced by its first id.
class IdCounter {
public:
    std::int32_t Next() { return ++_last; }

    void WriteValue(RecordWriter& w, std::int32_t value) { w.Int32(value); }
    void WriteValue(RecordWriter& w, const std::string& value) {
        const auto it = _strings.find(value);
        if (it != _strings.end()) {
            w.Reference(it->second);
            return;
        }
        const std::int32_t id = Next();
        _strings.emplace(value, id);
        w.Byte(BinaryObjectString);
        w.Int32(id);
        w.String(value);
    }

private:
    std::int32_t _last = 0;
    std::map<std::string, std::int32_t> _strings;
};

template <class K, class V, class KT, class VT>
std::vector<std::uint8_t> WriteDictionary(const Dictionary<K, V>& dictionary) {
    const std::vector<std::pair<K, V>> pairs = dictionary.Pairs();
    const bool hasPairs = dictionary.HashSize() != 0;
    const std::string pairName = PairClassName(KT::TypeName, VT::TypeName);
    RecordWriter w;
    IdCounter ids;
    w.Header();
    const std::int32_t rootId = ids.Next();
    if (hasPairs) {
        w.ClassHeader(rootId, DictionaryClassName(KT::TypeName, VT::TypeName),
                      {"Version", "Comparer", "HashSize", "KeyValuePairs"});
    } else {
        w.ClassHeader(rootId, DictionaryClassName(KT::TypeName, VT::TypeName),
                      {"Version", "Comparer", "HashSize"});
    }
    w.Byte(Primitive);
    w.Byte(SystemClass);
    w.Byte(Primitive);
    if (hasPairs) {
        w.Byte(SystemClass);
    }
    w.Byte(kPrimitiveInt32);
    w.String(ComparerClassName(KT::TypeName));
    w.Byte(kPrimitiveInt32);
    if (hasPairs) {
        w.String(pairName + "[]");
    }
    w.Int32(dictionary.Version());
    const std::int32_t comparerId = ids.Next();
    w.Reference(comparerId);
    w.Int32(dictionary.HashSize());
    std::int32_t arrayId = 0;
    if (hasPairs) {
        arrayId = ids.Next();
        w.Reference(arrayId);
    }
    w.ClassHeader(comparerId, ComparerClassName(KT::TypeName), {});
    if (hasPairs) {
        w.Byte(BinaryArray);
        w.Int32(arrayId);
        w.Byte(0);   // single-dimensional
        w.Int32(1);  // rank
        w.Int32(static_cast<std::int32_t>(pairs.size()));
        w.Byte(SystemClass);
        w.String(pairName);
        std::int32_t metadataId = 0;
        for (const auto& [key, value] : pairs) {
            const std::int32_t pairId = -ids.Next();
            if (metadataId == 0) {
                metadataId = pairId;
                w.ClassHeader(pairId, pairName, {"key", "value"});
                KT::MemberType(w);
                VT::MemberType(w);
                KT::MemberInfo(w);
                VT::MemberInfo(w);
            } else {
                w.Byte(ClassWithId);
                w.Int32(pairId);
                w.Int32(metadataId);
            }
            ids.WriteValue(w, key);
            ids.WriteValue(w, value);
        }
    }
    w.End();
    return w.Result();
}

}  // namespace

std::vector<std::uint8_t> NrbfSerialize(const IntList& list) {
    RecordWriter w;
    w.Header();
    w.ClassHeader(1, ListClassName(kInt32TypeName), {"_items", "_size", "_version"});
    w.Byte(PrimitiveArray);
    w.Byte(Primitive);
    w.Byte(Primitive);
    w.Byte(kPrimitiveInt32);
    w.Byte(kPrimitiveInt32);
    w.Byte(kPrimitiveInt32);
    w.Reference(2);
    w.Int32(list.Count());
    w.Int32(list.Version());
    w.Byte(ArraySinglePrimitive);
    w.Int32(2);
    w.Int32(list.Capacity());
    w.Byte(kPrimitiveInt32);
    w.Int32Array(list.Items());
    w.End();
    return w.Result();
}

std::vector<std::uint8_t> NrbfSerialize(const IntIntDictionary& dictionary) {
    return WriteDictionary<std::int32_t, std::int32_t, IntTraits, IntTraits>(dictionary);
}

std::vector<std::uint8_t> NrbfSerialize(const StringStringDictionary& dictionary) {
    return WriteDictionary<std::string, std::string, StringTraits, StringTraits>(dictionary);
}

}  // namespace engine
