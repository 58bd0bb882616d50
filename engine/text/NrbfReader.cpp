#include <memory>
#include <string>
#include <unordered_map>
#include <variant>

#include "engine/text/Errors.h"
#include "engine/text/Nrbf.h"
#include "engine/text/NrbfNames.h"
#include "engine/text/Utf8.h"

namespace engine {
namespace {

using namespace nrbf;

constexpr int kMaxNesting = 8;

[[noreturn]] void Fail(const std::string& why) {
    throw SerializationError("The stored object is not a valid serialised collection: " + why +
                             ".");
}

// ---- Reading the record stream --------------------------------------------------------------

struct MemberType {
    std::uint8_t binaryType = 0;
    std::string className;  // for system classes
};

struct ClassInfo {
    std::string name;
    std::vector<std::string> memberNames;
    std::vector<MemberType> memberTypes;
};

// A member value or array element: an Int32, a reference to an object by id, or a null run.
struct Value {
    enum Kind { Int32, Reference, Null } kind = Null;
    std::int32_t number = 0;  // the Int32, the referenced id, or the length of the null run
};

struct Object {
    enum Kind { Class, String, Int32Array, ObjectArray } kind = Class;
    const ClassInfo* info = nullptr;  // classes
    std::vector<Value> values;        // class members, in member order; object array elements
    std::string text;                 // strings
    std::vector<std::int32_t> ints;   // Int32 arrays
    std::int32_t length = 0;          // object arrays: the declared element count
    std::string elementClass;         // object arrays
};

class StreamReader {
public:
    explicit StreamReader(std::span<const std::uint8_t> bytes) : _bytes(bytes) {}

    // Reads the whole stream up to the message end; returns the root id (0 for a null root).
    std::int32_t ReadAll() {
        if (ReadByte() != SerializedStreamHeader) {
            Fail("the stream does not begin with a serialisation header");
        }
        const std::int32_t rootId = ReadInt32();
        ReadInt32();  // header id
        const std::int32_t major = ReadInt32();
        const std::int32_t minor = ReadInt32();
        if (major != 1 || minor != 0) {
            Fail("unsupported format version");
        }
        bool nullRoot = false;
        bool first = true;
        while (true) {
            const std::uint8_t type = ReadByte();
            if (type == MessageEnd) {
                break;
            }
            if (type == ObjectNull && first) {
                nullRoot = true;
                first = false;
                continue;
            }
            first = false;
            ReadObjectRecord(type, 0);
        }
        if (nullRoot) {
            if (!_objects.empty()) {
                Fail("a null root followed by objects");
            }
            return 0;
        }
        if (!_objects.contains(rootId)) {
            Fail("the root object is missing");
        }
        return rootId;
    }

    const Object& Get(std::int32_t id) const {
        const auto it = _objects.find(id);
        if (it == _objects.end()) {
            Fail("a reference to a missing object");
        }
        return it->second;
    }

private:
    std::size_t Remaining() const { return _bytes.size() - _pos; }

    void Need(std::size_t count) const {
        if (count > Remaining()) {
            Fail("the stream ends in the middle of a record");
        }
    }
    std::uint8_t ReadByte() {
        Need(1);
        return _bytes[_pos++];
    }
    std::int32_t ReadInt32() {
        Need(4);
        std::uint32_t u = 0;
        for (int i = 0; i < 4; ++i) {
            u |= static_cast<std::uint32_t>(_bytes[_pos++]) << (8 * i);
        }
        return static_cast<std::int32_t>(u);
    }
    std::int32_t ReadCount(std::size_t minimumBytesEach, const char* what) {
        const std::int32_t count = ReadInt32();
        if (count < 0) {
            Fail(std::string("a negative ") + what);
        }
        if (minimumBytesEach > 0 &&
            static_cast<std::size_t>(count) > Remaining() / minimumBytesEach) {
            Fail(std::string("a ") + what + " larger than the data that follows");
        }
        return count;
    }
    std::string ReadString() {
        std::uint32_t length = 0;
        for (int shift = 0;; shift += 7) {
            if (shift > 28) {
                Fail("a string length prefix longer than five bytes");
            }
            const std::uint8_t b = ReadByte();
            length |= static_cast<std::uint32_t>(b & 0x7F) << shift;
            if ((b & 0x80) == 0) {
                break;
            }
        }
        if (length > 0x7FFFFFFF) {
            Fail("a string length out of range");
        }
        Need(length);
        std::string text(reinterpret_cast<const char*>(_bytes.data() + _pos), length);
        _pos += length;
        if (!IsValidUtf8(text)) {
            Fail("a string that is not UTF-8");
        }
        return text;
    }

    Object& Add(std::int32_t id, Object object) {
        if (id == 0) {
            Fail("an object id of 0");
        }
        const auto [it, inserted] = _objects.emplace(id, std::move(object));
        if (!inserted) {
            Fail("two objects with the same id");
        }
        return it->second;
    }

    // An object record (a class, a string or an array); returns its id.
    std::int32_t ReadObjectRecord(std::uint8_t type, int depth) {
        if (depth > kMaxNesting) {
            Fail("objects nested too deeply");
        }
        switch (type) {
            case SystemClassWithMembersAndTypes:
                return ReadClassWithMembersAndTypes(depth);
            case ClassWithId:
                return ReadClassWithId(depth);
            case BinaryObjectString: {
                const std::int32_t id = ReadInt32();
                Object o;
                o.kind = Object::String;
                o.text = ReadString();
                Add(id, std::move(o));
                return id;
            }
            case ArraySinglePrimitive:
                return ReadPrimitiveArray();
            case BinaryArray:
                return ReadBinaryArray(depth);
            default:
                Fail("an unsupported record type " + std::to_string(type));
        }
    }

    std::int32_t ReadClassWithMembersAndTypes(int depth) {
        const std::int32_t id = ReadInt32();
        auto info = std::make_unique<ClassInfo>();
        info->name = ReadString();
        // Each member needs at least a name byte and a type byte.
        const std::int32_t count = ReadCount(2, "member count");
        info->memberNames.reserve(static_cast<std::size_t>(count));
        for (std::int32_t i = 0; i < count; ++i) {
            info->memberNames.push_back(ReadString());
        }
        info->memberTypes.resize(static_cast<std::size_t>(count));
        for (MemberType& t : info->memberTypes) {
            t.binaryType = ReadByte();
        }
        for (MemberType& t : info->memberTypes) {
            switch (t.binaryType) {
                case Primitive:
                case PrimitiveArray:
                    if (ReadByte() != kPrimitiveInt32) {
                        Fail("a primitive member that is not a 32-bit integer");
                    }
                    break;
                case BinaryType::String:
                    break;
                case SystemClass:
                    t.className = ReadString();
                    break;
                default:
                    Fail("an unsupported member type " + std::to_string(t.binaryType));
            }
        }
        const ClassInfo* raw = info.get();
        _classInfos.push_back(std::move(info));
        _metadata[id] = raw;
        ReadMembers(id, raw, depth);
        return id;
    }

    std::int32_t ReadClassWithId(int depth) {
        const std::int32_t id = ReadInt32();
        const std::int32_t metadataId = ReadInt32();
        const auto it = _metadata.find(metadataId);
        if (it == _metadata.end()) {
            Fail("a class record that refers to unknown metadata");
        }
        ReadMembers(id, it->second, depth);
        return id;
    }

    void ReadMembers(std::int32_t id, const ClassInfo* info, int depth) {
        Object o;
        o.kind = Object::Class;
        o.info = info;
        o.values.reserve(info->memberTypes.size());
        for (const MemberType& t : info->memberTypes) {
            if (t.binaryType == Primitive) {
                o.values.push_back({Value::Int32, ReadInt32()});
            } else {
                o.values.push_back(ReadReferenceValue(t.binaryType, depth));
            }
        }
        Add(id, std::move(o));
    }

    // A member or element that is an object: inline, a reference, or a null.
    Value ReadReferenceValue(std::uint8_t binaryType, int depth) {
        const std::uint8_t type = ReadByte();
        switch (type) {
            case MemberReference:
                return {Value::Reference, ReadInt32()};
            case ObjectNull:
                return {Value::Null, 1};
            case BinaryObjectString:
                if (binaryType != BinaryType::String) {
                    Fail("a string where another type is declared");
                }
                return {Value::Reference, ReadObjectRecord(type, depth + 1)};
            case SystemClassWithMembersAndTypes:
            case ClassWithId:
                if (binaryType != SystemClass) {
                    Fail("a class where another type is declared");
                }
                return {Value::Reference, ReadObjectRecord(type, depth + 1)};
            default:
                Fail("an unsupported member record type " + std::to_string(type));
        }
    }

    std::int32_t ReadPrimitiveArray() {
        const std::int32_t id = ReadInt32();
        const std::int32_t length = ReadInt32();
        if (length < 0) {
            Fail("a negative array length");
        }
        if (ReadByte() != kPrimitiveInt32) {
            Fail("a primitive array that is not of 32-bit integers");
        }
        if (static_cast<std::size_t>(length) > Remaining() / 4) {
            Fail("an array longer than the data that follows");
        }
        Object o;
        o.kind = Object::Int32Array;
        o.ints.resize(static_cast<std::size_t>(length));
        for (std::int32_t& v : o.ints) {
            v = ReadInt32();
        }
        Add(id, std::move(o));
        return id;
    }

    std::int32_t ReadBinaryArray(int depth) {
        const std::int32_t id = ReadInt32();
        if (ReadByte() != 0) {
            Fail("an array that is not single-dimensional");
        }
        if (ReadInt32() != 1) {
            Fail("an array of rank other than 1");
        }
        const std::int32_t length = ReadInt32();
        if (length < 0) {
            Fail("a negative array length");
        }
        if (ReadByte() != SystemClass) {
            Fail("an array of an unsupported element type");
        }
        Object o;
        o.kind = Object::ObjectArray;
        o.length = length;
        o.elementClass = ReadString();
        std::int64_t filled = 0;
        while (filled < length) {
            // Every element record takes at least one byte, so the loop is bounded by the data.
            const std::uint8_t type = ReadByte();
            std::int64_t nulls = 0;
            if (type == ObjectNull) {
                nulls = 1;
            } else if (type == ObjectNullMultiple256) {
                nulls = ReadByte();
            } else if (type == ObjectNullMultiple) {
                nulls = ReadInt32();
            } else if (type == MemberReference) {
                o.values.push_back({Value::Reference, ReadInt32()});
                ++filled;
                continue;
            } else if (type == SystemClassWithMembersAndTypes || type == ClassWithId) {
                o.values.push_back({Value::Reference, ReadObjectRecord(type, depth + 1)});
                ++filled;
                continue;
            } else {
                Fail("an unsupported array element record type " + std::to_string(type));
            }
            if (nulls <= 0 || nulls > length - filled) {
                Fail("a run of nulls outside the array");
            }
            o.values.push_back({Value::Null, static_cast<std::int32_t>(nulls)});
            filled += nulls;
        }
        Add(id, std::move(o));
        return id;
    }

    std::span<const std::uint8_t> _bytes;
    std::size_t _pos = 0;
    std::unordered_map<std::int32_t, Object> _objects;
    std::vector<std::unique_ptr<ClassInfo>> _classInfos;
    std::unordered_map<std::int32_t, const ClassInfo*> _metadata;
};

// ---- Interpreting the objects ---------------------------------------------------------------

// The members of a class object by name.
class Members {
public:
    Members(const StreamReader& stream, const Object& object) : _stream(stream), _object(object) {}

    std::size_t Count() const { return _object.info->memberNames.size(); }
    bool Has(std::string_view name) const { return Find(name) >= 0; }

    std::int32_t Int(std::string_view name) const {
        const int i = Require(name);
        if (_object.info->memberTypes[static_cast<std::size_t>(i)].binaryType != Primitive) {
            Fail("the member " + std::string(name) + " is not a 32-bit integer");
        }
        return _object.values[static_cast<std::size_t>(i)].number;
    }
    // The object a member refers to, or nullptr for a null.
    const Object* Ref(std::string_view name) const {
        const Value& v = _object.values[static_cast<std::size_t>(Require(name))];
        return v.kind == Value::Reference ? &_stream.Get(v.number) : nullptr;
    }
    std::uint8_t Type(std::string_view name) const {
        return _object.info->memberTypes[static_cast<std::size_t>(Require(name))].binaryType;
    }

private:
    int Find(std::string_view name) const {
        const auto& names = _object.info->memberNames;
        for (std::size_t i = 0; i < names.size(); ++i) {
            if (names[i] == name) {
                return static_cast<int>(i);
            }
        }
        return -1;
    }
    int Require(std::string_view name) const {
        const int i = Find(name);
        if (i < 0) {
            Fail("the member " + std::string(name) + " is missing");
        }
        return i;
    }

    const StreamReader& _stream;
    const Object& _object;
};

enum class Shape { IntList, IntIntDictionary, StringStringDictionary, Other };

// The first type name of a generic argument list: "[[System.Int32, mscorlib, ...],[...]]".
std::vector<std::string> GenericArguments(std::string_view className) {
    std::vector<std::string> result;
    const std::size_t open = className.find("[[");
    if (open == std::string_view::npos) {
        return result;
    }
    std::size_t pos = open + 1;
    while (pos < className.size() && className[pos] == '[') {
        const std::size_t end = className.find_first_of(",]", pos + 1);
        if (end == std::string_view::npos) {
            break;
        }
        result.emplace_back(className.substr(pos + 1, end - pos - 1));
        const std::size_t close = className.find(']', pos);
        if (close == std::string_view::npos || close + 1 >= className.size() ||
            className[close + 1] != ',') {
            break;
        }
        pos = close + 2;
    }
    return result;
}

Shape ShapeOf(const StreamReader& stream, const Object& root) {
    if (root.kind != Object::Class) {
        return Shape::Other;
    }
    const Members m(stream, root);
    if (m.Count() == 3 && m.Has("_items") && m.Has("_size") && m.Has("_version")) {
        return m.Type("_items") == PrimitiveArray ? Shape::IntList : Shape::Other;
    }
    const std::string_view name = root.info->name;
    if (name.starts_with("System.Collections.Generic.Dictionary`2[[")) {
        const std::vector<std::string> args = GenericArguments(name);
        if (args == std::vector<std::string>{"System.Int32", "System.Int32"}) {
            return Shape::IntIntDictionary;
        }
        if (args == std::vector<std::string>{"System.String", "System.String"}) {
            return Shape::StringStringDictionary;
        }
    }
    return Shape::Other;
}

const char* ShapeName(Shape shape) {
    switch (shape) {
        case Shape::IntList:
            return "List<Int32>";
        case Shape::IntIntDictionary:
            return "Dictionary<Int32, Int32>";
        case Shape::StringStringDictionary:
            return "Dictionary<String, String>";
        case Shape::Other:
            break;
    }
    return "?";
}

// Reads the stream and returns the root object checked against the wanted shape; nullptr for a
// null root.
const Object* Root(const StreamReader& stream, std::int32_t rootId, Shape wanted) {
    if (rootId == 0) {
        return nullptr;
    }
    const Object& root = stream.Get(rootId);
    const Shape shape = ShapeOf(stream, root);
    if (shape == Shape::Other) {
        Fail("the root object is not a known collection");
    }
    if (shape != wanted) {
        throw InvalidCastError(std::string("Unable to cast object of type ") + ShapeName(shape) +
                               " to type " + ShapeName(wanted) + ".");
    }
    return &root;
}

IntList ReadList(const StreamReader& stream, const Object& root) {
    const Members m(stream, root);
    const std::int32_t size = m.Int("_size");
    const std::int32_t version = m.Int("_version");
    const Object* items = m.Ref("_items");
    if (items == nullptr || items->kind != Object::Int32Array) {
        Fail("the list's items are not an array of 32-bit integers");
    }
    if (size < 0 || static_cast<std::size_t>(size) > items->ints.size()) {
        Fail("the list's size is outside its array");
    }
    return IntList::FromStored(items->ints, size, version);
}

template <class T>
T PairValue(const StreamReader& stream, const Object& pair, const Members& m, const char* name);

template <>
std::int32_t PairValue<std::int32_t>(const StreamReader&, const Object&, const Members& m,
                                     const char* name) {
    return m.Int(name);
}

template <>
std::string PairValue<std::string>(const StreamReader&, const Object&, const Members& m,
                                   const char* name) {
    if (m.Type(name) != BinaryType::String) {
        Fail(std::string("the pair's ") + name + " is not a string");
    }
    const Object* o = m.Ref(name);
    if (o == nullptr) {
        Fail(std::string("a null ") + name + " in the dictionary");
    }
    if (o->kind != Object::String) {
        Fail(std::string("the pair's ") + name + " is not a string");
    }
    return o->text;
}

template <class K, class V>
Dictionary<K, V> ReadDictionary(const StreamReader& stream, const Object& root) {
    const Members m(stream, root);
    const std::int32_t version = m.Int("Version");
    const std::int32_t hashSize = m.Int("HashSize");
    if (hashSize < 0) {
        Fail("a negative bucket count");
    }
    std::vector<std::pair<K, V>> pairs;
    if (hashSize > 0) {
        const Object* array = m.Has("KeyValuePairs") ? m.Ref("KeyValuePairs") : nullptr;
        if (array == nullptr || array->kind != Object::ObjectArray) {
            Fail("the dictionary's pairs are missing");
        }
        pairs.reserve(array->values.size());
        for (const Value& v : array->values) {
            if (v.kind != Value::Reference) {
                Fail("a null pair in the dictionary");
            }
            const Object& pair = stream.Get(v.number);
            if (pair.kind != Object::Class) {
                Fail("a pair that is not a key-value record");
            }
            const Members pm(stream, pair);
            if (pm.Count() != 2) {
                Fail("a pair that is not a key-value record");
            }
            pairs.emplace_back(PairValue<K>(stream, pair, pm, "key"),
                               PairValue<V>(stream, pair, pm, "value"));
        }
    } else if (m.Has("KeyValuePairs") && m.Ref("KeyValuePairs") != nullptr) {
        Fail("pairs in a dictionary without buckets");
    }
    return Dictionary<K, V>::FromStored(version, hashSize, pairs);
}

}  // namespace

template <>
std::optional<IntList> NrbfDeserialize<IntList>(std::span<const std::uint8_t> bytes) {
    StreamReader stream(bytes);
    const std::int32_t rootId = stream.ReadAll();
    const Object* root = Root(stream, rootId, Shape::IntList);
    if (root == nullptr) {
        return std::nullopt;
    }
    return ReadList(stream, *root);
}

template <>
std::optional<IntIntDictionary> NrbfDeserialize<IntIntDictionary>(
    std::span<const std::uint8_t> bytes) {
    StreamReader stream(bytes);
    const std::int32_t rootId = stream.ReadAll();
    const Object* root = Root(stream, rootId, Shape::IntIntDictionary);
    if (root == nullptr) {
        return std::nullopt;
    }
    return ReadDictionary<std::int32_t, std::int32_t>(stream, *root);
}

template <>
std::optional<StringStringDictionary> NrbfDeserialize<StringStringDictionary>(
    std::span<const std::uint8_t> bytes) {
    StreamReader stream(bytes);
    const std::int32_t rootId = stream.ReadAll();
    const Object* root = Root(stream, rootId, Shape::StringStringDictionary);
    if (root == nullptr) {
        return std::nullopt;
    }
    return ReadDictionary<std::string, std::string>(stream, *root);
}

}  // namespace engine
