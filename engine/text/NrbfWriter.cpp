#include <bit>
#include <map>
#include <string>

#include "engine/text/MemoryBuffer.h"
#include "engine/text/Nrbf.h"
#include "engine/text/NrbfNames.h"

namespace engine {
namespace {

using namespace nrbf;

// The bits of a primitive value, little-endian in its stored size.
template <class T>
std::uint64_t Bits(T value) {
    if constexpr (std::is_same_v<T, bool>) {
        return value ? 1u : 0u;
    } else if constexpr (std::is_same_v<T, float>) {
        return std::bit_cast<std::uint32_t>(value);
    } else if constexpr (std::is_same_v<T, double>) {
        return std::bit_cast<std::uint64_t>(value);
    } else {
        return static_cast<std::uint64_t>(static_cast<std::make_unsigned_t<T>>(value));
    }
}

template <class T>
void AppendPrimitive(std::vector<std::uint8_t>& out, T value) {
    const std::uint64_t bits = Bits(value);
    for (std::size_t i = 0; i < Info(ElementOf<T>::type).size; ++i) {
        out.push_back(static_cast<std::uint8_t>(bits >> (8 * i)));
    }
}

// The text of a string element, or nullptr for a null.
const std::string* TextOf(const std::string& value) {
    return &value;
}
const std::string* TextOf(const std::optional<std::string>& value) {
    return value ? &*value : nullptr;
}

template <class T>
constexpr bool kIsString = ElementOf<T>::type == ElementType::String;

// Writes the format's fields, each as its own write to the buffer (the buffer's growth depends on
// the split, and the stored block must match the platform's byte for byte).
class RecordWriter {
public:
    void Byte(std::uint8_t value) { _buffer.WriteByte(value); }
    void Int32(std::int32_t value) { Primitive(value); }
    // One primitive value: one write of its bytes.
    template <class T>
    void Primitive(T value) {
        std::vector<std::uint8_t> bytes;
        AppendPrimitive(bytes, value);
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
    template <class T>
    void PrimitiveArray(const std::vector<T>& values) {
        std::vector<std::uint8_t> bytes;
        bytes.reserve(values.size() * Info(ElementOf<T>::type).size);
        for (const T value : values) {
            AppendPrimitive(bytes, value);
        }
        _buffer.Write(bytes);
    }
    // A run of nulls in an array: nothing, one null, or one record with the count.
    void Nulls(std::int32_t count) {
        if (count == 1) {
            Byte(ObjectNull);
        } else if (count > 1 && count < 256) {
            Byte(ObjectNullMultiple256);
            Byte(static_cast<std::uint8_t>(count));
        } else if (count >= 256) {
            Byte(ObjectNullMultiple);
            Int32(count);
        }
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

    // How a member of type T is declared: its binary type, then (after all members' types) its
    // additional information.
    template <class T>
    void MemberType() {
        Byte(kIsString<T> ? BinaryType::String : BinaryType::Primitive);
    }
    template <class T>
    void MemberInfo() {
        if constexpr (!kIsString<T>) {
            Byte(Info(ElementOf<T>::type).primitive);
        }
    }

    std::vector<std::uint8_t> Result() const { return _buffer.Buffer(); }

private:
    MemoryBuffer _buffer;
};

// Object ids are handed out in the order objects are met; classes nested by value take negative
// ids from the same counter; a string already written is referenced by its first id.
class IdCounter {
public:
    explicit IdCounter(std::int32_t last = 0) : _last(last) {}

    std::int32_t Next() { return ++_last; }

    void WriteString(RecordWriter& w, const std::string& value) {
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
    // A member's value: a primitive inline, a string record or reference, or a null.
    template <class T>
    void WriteMember(RecordWriter& w, const T& value) {
        if constexpr (kIsString<T>) {
            if (const std::string* text = TextOf(value)) {
                WriteString(w, *text);
            } else {
                w.Byte(ObjectNull);
            }
        } else {
            w.Primitive(value);
        }
    }

private:
    std::int32_t _last = 0;
    std::map<std::string, std::int32_t> _strings;
};

}  // namespace

template <Element T>
std::vector<std::uint8_t> NrbfSerialize(const List<T>& list) {
    const ElementInfo& info = Info(ElementOf<T>::type);
    RecordWriter w;
    w.Header();
    w.ClassHeader(1, ListClassName(info.qualifiedName), {"_items", "_size", "_version"});
    w.Byte(kIsString<T> ? StringArray : PrimitiveArray);
    w.Byte(Primitive);
    w.Byte(Primitive);
    if constexpr (!kIsString<T>) {
        w.Byte(info.primitive);
    }
    w.Byte(kPrimitiveInt32);
    w.Byte(kPrimitiveInt32);
    w.Reference(2);
    w.Int32(list.Count());
    w.Int32(list.Version());
    if constexpr (kIsString<T>) {
        w.Byte(ArraySingleString);
        w.Int32(2);
        w.Int32(list.Capacity());
        IdCounter ids(2);
        std::int32_t nulls = 0;
        for (int i = 0; i < list.Capacity(); ++i) {
            // Slots past the count are the platform's default: null.
            const std::string* text = i < list.Count() ? TextOf(list[i]) : nullptr;
            if (text == nullptr) {
                ++nulls;
                continue;
            }
            w.Nulls(nulls);
            nulls = 0;
            ids.WriteString(w, *text);
        }
        w.Nulls(nulls);
    } else {
        w.Byte(ArraySinglePrimitive);
        w.Int32(2);
        w.Int32(list.Capacity());
        w.Byte(info.primitive);
        w.PrimitiveArray(list.Items());
    }
    w.End();
    return w.Result();
}

template <Key K, Element V>
std::vector<std::uint8_t> NrbfSerialize(const Dictionary<K, V>& dictionary) {
    const std::string_view keyName = Info(ElementOf<K>::type).qualifiedName;
    const std::string_view valueName = Info(ElementOf<V>::type).qualifiedName;
    const std::vector<std::pair<K, V>> pairs = dictionary.Pairs();
    const bool hasPairs = dictionary.HashSize() != 0;
    const std::string pairName = PairClassName(keyName, valueName);
    RecordWriter w;
    IdCounter ids;
    w.Header();
    const std::int32_t rootId = ids.Next();
    if (hasPairs) {
        w.ClassHeader(rootId, DictionaryClassName(keyName, valueName),
                      {"Version", "Comparer", "HashSize", "KeyValuePairs"});
    } else {
        w.ClassHeader(rootId, DictionaryClassName(keyName, valueName),
                      {"Version", "Comparer", "HashSize"});
    }
    w.Byte(Primitive);
    w.Byte(SystemClass);
    w.Byte(Primitive);
    if (hasPairs) {
        w.Byte(SystemClass);
    }
    w.Byte(kPrimitiveInt32);
    w.String(ComparerClassName(keyName));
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
    w.ClassHeader(comparerId, ComparerClassName(keyName), {});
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
                w.MemberType<K>();
                w.MemberType<V>();
                w.MemberInfo<K>();
                w.MemberInfo<V>();
            } else {
                w.Byte(ClassWithId);
                w.Int32(pairId);
                w.Int32(metadataId);
            }
            ids.WriteMember(w, key);
            ids.WriteMember(w, value);
        }
    }
    w.End();
    return w.Result();
}

#define SLINGCLIMB_NRBF_WRITE_LIST(T, unused) \
    template std::vector<std::uint8_t> NrbfSerialize<T>(const List<T>&);
#define SLINGCLIMB_NRBF_WRITE_DICTIONARY(V, K) \
    template std::vector<std::uint8_t> NrbfSerialize<K, V>(const Dictionary<K, V>&);
#define SLINGCLIMB_NRBF_WRITE_DICTIONARIES(K) \
    SLINGCLIMB_NRBF_FOR_EACH_VALUE(SLINGCLIMB_NRBF_WRITE_DICTIONARY, K)
SLINGCLIMB_NRBF_FOR_EACH_VALUE(SLINGCLIMB_NRBF_WRITE_LIST, _)
SLINGCLIMB_NRBF_FOR_EACH_KEY(SLINGCLIMB_NRBF_WRITE_DICTIONARIES)

}  // namespace engine
