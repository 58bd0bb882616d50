/*
 * Turns a serialised byte stream back into a List or Dictionary in two stages. StreamReader first
 * walks the records up to the message end and files the objects under their ids, leaving
 * references as bare ids, so an object may be referred to before it appears. Root then works out
 * the shape of the root object and compares it with the requested one, and ReadList or
 * ReadDictionary fetches members by name and converts them. The objects point into the input bytes
 * and the reader's class layouts, so both must outlive the conversion.
 */
#include <bit>
#include <memory>
#include <string>
#include <unordered_map>

#include "engine/text/Errors.h"
#include "engine/text/Nrbf.h"
#include "engine/text/NrbfNames.h"
#include "engine/text/Utf8.h"

namespace engine {
namespace {

using namespace nrbf;

// Bounds the recursion whatever the data holds. A top-level record has depth 0 and each inline
// object adds 1, so depth 8 is still read and depth 9 fails.
constexpr int kMaxNesting = 8;
// Runs of nulls cost a few bytes however long they are, so a string array may be longer than the
// data that follows it, up to this many slots.
constexpr std::int32_t kMaxNullFilledLength = 1 << 16;

// Callers depend on this not returning: they use an iterator or pointer straight after the check
// that calls it, and some functions with a result end in it without a return statement.
[[noreturn]] void Fail(const std::string& why) {
    throw SerializationError("The stored object is not a valid serialised collection: " + why +
                             ".");
}

// ---- Reading the record stream --------------------------------------------------------------

struct MemberType {
    // Decides which of the next two fields carries information; for a string or a string array
    // both stay at their defaults.
    std::uint8_t binaryType = 0;
    ElementType primitive = ElementType::Int32;  // for primitives and primitive arrays
    std::string className;                       // for system classes
};

// The layout of a class: the name and the type at the same index describe the same member. It is
// kept apart from the objects because several objects can share one layout through ClassWithId
// records.
struct ClassInfo {
    std::string name;
    std::vector<std::string> memberNames;
    std::vector<MemberType> memberTypes;
};

// A member value or array element: a primitive (its bits), a reference to an object by id, or a
// run of nulls.
struct Value {
    enum Kind { Primitive, Reference, Null } kind = Null;
    std::int32_t number = 0;  // the referenced id, or the length of the null run
    std::uint64_t bits = 0;   // a primitive's bits
};

struct Object {
    enum Kind { Class, String, PrimitiveArray, ObjectArray, StringArray } kind = Class;
    // Not owned: it points to a layout held by the StreamReader, and is null for anything but a
    // class.
    const ClassInfo* info = nullptr;             // classes
    // A run of nulls is a single entry here, so for arrays the size can be smaller than the
    // declared length and a position is not an element index.
    std::vector<Value> values;                   // class members in member order; array elements
    std::string text;                            // strings
    ElementType primitive = ElementType::Int32;  // primitive arrays
    // A view into the input, not a copy, so the caller's bytes must stay in place while the object
    // is used.
    std::span<const std::uint8_t> raw;           // primitive arrays: the elements' bytes
    std::int32_t length = 0;                     // arrays: the declared element count
    std::string elementClass;                    // object arrays
};

// The first byte is the lowest: 2C 01 00 00 gives 0x2C + 1 * 256 = 300. The result has room for 8
// bytes, so a longer span must not be passed.
std::uint64_t LittleEndian(std::span<const std::uint8_t> bytes) {
    std::uint64_t bits = 0;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        bits |= static_cast<std::uint64_t>(bytes[i]) << (8 * i);
    }
    return bits;
}

// Reads the records with a cursor that only moves forward and collects the objects by id. ReadAll
// has to run before Get. References are not resolved while reading, so one without a target is
// noticed only when Get is asked for it.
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
        // Only a null record in first place stands for a null root. A later one at this level goes
        // to ReadObjectRecord, which refuses it as an unsupported type.
        bool first = true;
        while (true) {
            const std::uint8_t type = ReadByte();
            if (type == MessageEnd) {
                // Bytes after the message end are not looked at, which lets the zero padding of a
                // written buffer through.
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
            // 0 cannot be mistaken for a real object, because Add refuses that id.
            return 0;
        }
        if (!_objects.contains(rootId)) {
            Fail("the root object is missing");
        }
        return rootId;
    }

    // The reference stays valid for the life of the reader: no object is removed, and an
    // unordered_map does not move its elements when it grows.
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
        // Compares with the bytes left instead of adding the count to the position, so a huge
        // count cannot wrap around and pass.
        if (count > Remaining()) {
            Fail("the stream ends in the middle of a record");
        }
    }
    std::uint8_t ReadByte() {
        Need(1);
        return _bytes[_pos++];
    }
    std::span<const std::uint8_t> ReadBytes(std::size_t count) {
        Need(count);
        const std::span<const std::uint8_t> bytes = _bytes.subspan(_pos, count);
        _pos += count;
        return bytes;
    }
    std::int32_t ReadInt32() {
        return static_cast<std::int32_t>(static_cast<std::uint32_t>(LittleEndian(ReadBytes(4))));
    }
    // Reads a count and refuses it before the caller allocates anything for it. The remaining
    // bytes are divided rather than the count multiplied, so the test cannot overflow: with 20
    // bytes left and 2 bytes each, 10 passes and 11 fails. A minimum of 0 turns the size test off.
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
    ElementType ReadPrimitiveType() {
        const std::uint8_t code = ReadByte();
        const std::optional<ElementType> type = FromPrimitiveCode(code);
        if (!type) {
            Fail("an unsupported primitive type " + std::to_string(code));
        }
        return *type;
    }
    // The length comes first, seven bits to a byte with the lowest group first, and a set high bit
    // means another byte follows. The bytes AC 02 give 0x2C + (2 << 7) = 44 + 256 = 300.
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
        const std::span<const std::uint8_t> bytes = ReadBytes(length);
        std::string text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
        if (!IsValidUtf8(text)) {
            Fail("a string that is not UTF-8");
        }
        return text;
    }

    // Files an object once it has been read completely, so the inline objects inside it are filed
    // before it. A repeated id is an error, since a reference to it would no longer name one
    // object.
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
            case ArraySingleString:
                return ReadStringArray(depth);
            case BinaryArray:
                return ReadBinaryArray(depth);
            default:
                Fail("an unsupported record type " + std::to_string(type));
        }
    }

    // The record is laid out in columns: all member names, then one type byte per member, then
    // extra type details for just the members that need them, and last the values. That is why the
    // types take two loops that must not be merged.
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
                // A primitive and an array of primitives both carry one more byte, the code of the
                // primitive type.
                case Primitive:
                case PrimitiveArray:
                    t.primitive = ReadPrimitiveType();
                    break;
                case BinaryType::String:
                case BinaryType::StringArray:
                    break;
                case SystemClass:
                    t.className = ReadString();
                    break;
                default:
                    Fail("an unsupported member type " + std::to_string(t.binaryType));
            }
        }
        // Taken before the move below empties the owner. The ClassInfo itself stays at its address
        // when _classInfos grows, so this pointer can be kept in _metadata and in objects.
        const ClassInfo* raw = info.get();
        _classInfos.push_back(std::move(info));
        // Registered before the members are read, so that an object nested inside this one can
        // already reuse the layout.
        _metadata[id] = raw;
        ReadMembers(id, raw, depth);
        return id;
    }

    // Such a record holds no names or types, just its own id, the id of a class whose layout it
    // shares, and the values. That class must come earlier in the stream, because without its
    // layout the values cannot be split up.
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

    // A primitive value has no marker in the stream, so its width comes from the layout alone and
    // the members must be read in order. Each member adds exactly one Value, which lets Members
    // use the same index for a name, its type and its value.
    void ReadMembers(std::int32_t id, const ClassInfo* info, int depth) {
        Object o;
        o.kind = Object::Class;
        o.info = info;
        o.values.reserve(info->memberTypes.size());
        for (const MemberType& t : info->memberTypes) {
            if (t.binaryType == Primitive) {
                o.values.push_back(
                    {Value::Primitive, 0, LittleEndian(ReadBytes(Info(t.primitive).size))});
            } else {
                o.values.push_back(ReadReferenceValue(t.binaryType, depth));
            }
        }
        Add(id, std::move(o));
    }

    // A member that is an object: inline, a reference, or a null.
    Value ReadReferenceValue(std::uint8_t binaryType, int depth) {
        const std::uint8_t type = ReadByte();
        switch (type) {
            case MemberReference:
                // The target may come later in the stream, so the id is stored as it is and looked
                // up when the value is used.
                return {Value::Reference, ReadInt32()};
            case ObjectNull:
                return {Value::Null, 1};
            case BinaryObjectString:
                // The declared type is enforced here for inline objects. A reference cannot be
                // judged yet, so the code that follows it checks the kind of the object it finds.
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

    // The length is stored before the element type, so it can be measured against the remaining
    // bytes only after the type has given the element size.
    std::int32_t ReadPrimitiveArray() {
        const std::int32_t id = ReadInt32();
        const std::int32_t length = ReadInt32();
        if (length < 0) {
            Fail("a negative array length");
        }
        Object o;
        o.kind = Object::PrimitiveArray;
        o.primitive = ReadPrimitiveType();
        o.length = length;
        const std::size_t size = Info(o.primitive).size;
        // Dividing keeps the product of length and size from overflowing before it is known to
        // fit. With 12 bytes left and 4-byte elements, a length of 3 passes and 4 fails.
        if (static_cast<std::size_t>(length) > Remaining() / size) {
            Fail("an array longer than the data that follows");
        }
        // The elements stay undecoded until ArrayItems has confirmed that their type is the wanted
        // one.
        o.raw = ReadBytes(static_cast<std::size_t>(length) * size);
        Add(id, std::move(o));
        return id;
    }

    std::int32_t ReadStringArray(int depth) {
        const std::int32_t id = ReadInt32();
        const std::int32_t length = ReadInt32();
        if (length < 0) {
            Fail("a negative array length");
        }
        // A length passes if it is within the bytes left or within the null-filled limit. With 10
        // bytes left, 65536 slots are still accepted and 65537 are not. ArrayItems later creates
        // an element for each slot, so this test also bounds its memory.
        if (static_cast<std::size_t>(length) > Remaining() && length > kMaxNullFilledLength) {
            Fail("an array longer than the data that follows");
        }
        Object o;
        o.kind = Object::StringArray;
        o.length = length;
        ReadElements(o, BinaryObjectString, depth);
        Add(id, std::move(o));
        return id;
    }

    // Reads the general array record, accepted here only for one-dimensional arrays of a system
    // class, the form in which a dictionary's pairs arrive.
    std::int32_t ReadBinaryArray(int depth) {
        const std::int32_t id = ReadInt32();
        if (ReadByte() != 0) {
            Fail("an array that is not single-dimensional");
        }
        if (ReadInt32() != 1) {
            Fail("an array of rank other than 1");
        }
        // There is a single length to read because the rank was just found to be 1.
        const std::int32_t length = ReadInt32();
        if (length < 0) {
            Fail("a negative array length");
        }
        if (ReadByte() != SystemClass) {
            Fail("an array of an unsupported element type");
        }
        Object o;
        o.kind = Object::ObjectArray;
        // Nothing is allocated from this length: ReadElements grows the values record by record,
        // and a run of nulls adds one entry however long it is.
        o.length = length;
        o.elementClass = ReadString();
        // The record type passed here selects the inline kind; for classes, ReadElements takes
        // ClassWithId records as well.
        ReadElements(o, SystemClassWithMembersAndTypes, depth);
        Add(id, std::move(o));
        return id;
    }

    // The elements of an object or string array up to its length: references, runs of nulls, and
    // objects inline (strings in a string array, classes in an object array).
    void ReadElements(Object& o, std::uint8_t inlineKind, int depth) {
        // Counts elements, not records. For a length of 5, a reference, a run of three nulls and
        // another reference give 1 + 3 + 1 = 5 and leave three entries in the values.
        std::int64_t filled = 0;
        while (filled < o.length) {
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
            } else if ((inlineKind == BinaryObjectString && type == BinaryObjectString) ||
                       (inlineKind == SystemClassWithMembersAndTypes &&
                        (type == SystemClassWithMembersAndTypes || type == ClassWithId))) {
                o.values.push_back({Value::Reference, ReadObjectRecord(type, depth + 1)});
                ++filled;
                continue;
            } else {
                Fail("an unsupported array element record type " + std::to_string(type));
            }
            // A run must move the loop forward and stay inside the array. With length 4 and one
            // element filled, a run of 3 is accepted, while 0, a negative number or 4 is refused.
            if (nulls <= 0 || nulls > o.length - filled) {
                Fail("a run of nulls outside the array");
            }
            o.values.push_back({Value::Null, static_cast<std::int32_t>(nulls)});
            filled += nulls;
        }
    }

    std::span<const std::uint8_t> _bytes;
    std::size_t _pos = 0;
    std::unordered_map<std::int32_t, Object> _objects;
    std::vector<std::unique_ptr<ClassInfo>> _classInfos;
    // Keyed by the id of the class object that brought the layout; the same id also names that
    // object in _objects.
    std::unordered_map<std::int32_t, const ClassInfo*> _metadata;
};

// ---- Interpreting the objects ---------------------------------------------------------------

template <class T>
T FromBits(std::uint64_t bits) {
    if constexpr (std::is_same_v<T, bool>) {
        // A stored byte other than 0 counts as true, not just 1.
        return bits != 0;
    } else if constexpr (std::is_same_v<T, float>) {
        // bit_cast needs source and target of equal size, so the 64-bit holder is cut to its low
        // 32 bits first.
        return std::bit_cast<float>(static_cast<std::uint32_t>(bits));
    } else if constexpr (std::is_same_v<T, double>) {
        return std::bit_cast<double>(bits);
    } else {
        // Going through the unsigned type of the same width keeps the bit pattern: for a 32-bit
        // integer, 0xFFFFFFFF becomes -1.
        return static_cast<T>(static_cast<std::make_unsigned_t<T>>(bits));
    }
}

// Selects the string or the primitive path of Typed and ArrayItems at compile time, so the path
// that does not fit T is not instantiated.
template <class T>
constexpr bool kIsString = ElementOf<T>::type == ElementType::String;

// A string element from a referenced object or a null; a null only where T can hold one.
template <class T>
T StringValue(const Object* object, const char* what) {
    // Both ways through this block leave the function, so the code after it can rely on a non-null
    // object.
    if (object == nullptr) {
        if constexpr (std::is_same_v<T, std::optional<std::string>>) {
            return std::nullopt;
        } else {
            Fail(std::string("a null ") + what + " where a string is required");
        }
    }
    if (object->kind != Object::String) {
        Fail(std::string("the ") + what + " is not a string");
    }
    return object->text;
}

// The members of a class object by name.
class Members {
public:
    // Keeps references only, so the stream and the object must outlive it. The object must be a
    // class, since the info pointer used by the lookups is null for other kinds; callers check the
    // kind first.
    Members(const StreamReader& stream, const Object& object) : _stream(stream), _object(object) {}

    std::size_t Count() const { return _object.info->memberNames.size(); }
    bool Has(std::string_view name) const { return Find(name) >= 0; }

    std::int32_t Int(std::string_view name) const { return Typed<std::int32_t>(name); }
    // A member of element type T: a primitive of exactly that type, or a string or null.
    template <class T>
    T Typed(std::string_view name) const {
        const int i = Require(name);
        const MemberType& type = _object.info->memberTypes[static_cast<std::size_t>(i)];
        const ElementInfo& info = Info(ElementOf<T>::type);
        if constexpr (kIsString<T>) {
            // Tests the declared type and not just the value: a null in a member declared as a
            // class would otherwise pass for a null string.
            if (type.binaryType != BinaryType::String) {
                Fail("the member " + std::string(name) + " is not a string");
            }
            return StringValue<T>(Ref(name), "member");
        } else {
            // The type must match exactly, with no widening: a 32-bit integer is refused where a
            // 64-bit one is asked for.
            if (type.binaryType != Primitive || type.primitive != ElementOf<T>::type) {
                Fail("the member " + std::string(name) + " is not of type " +
                     std::string(info.name));
            }
            // The check above makes this a primitive member, for which ReadMembers stored the bits
            // at this same index.
            return FromBits<T>(_object.values[static_cast<std::size_t>(i)].bits);
        }
    }
    // The object a member refers to, or nullptr for a null.
    const Object* Ref(std::string_view name) const {
        const Value& v = _object.values[static_cast<std::size_t>(Require(name))];
        // A primitive member gives nullptr too. The id is resolved here, so a reference without a
        // target raises its error at this point.
        return v.kind == Value::Reference ? &_stream.Get(v.number) : nullptr;
    }
    const MemberType& Type(std::string_view name) const {
        return _object.info->memberTypes[static_cast<std::size_t>(Require(name))];
    }

private:
    // If a name occurs twice the first one counts; -1 means it is absent.
    int Find(std::string_view name) const {
        const auto& names = _object.info->memberNames;
        for (std::size_t i = 0; i < names.size(); ++i) {
            if (names[i] == name) {
                return static_cast<int>(i);
            }
        }
        return -1;
    }
    // Turns an absent member into an error, so the result can be used as an index without another
    // test.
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

// What a root object is: a list of one element type, a dictionary of two, or something else.
struct Shape {
    enum Kind { List, Dictionary, Other } kind = Other;
    ElementType first = ElementType::Int32;
    // Stays at the default for a list, so comparing two list shapes member by member depends on
    // the first type alone.
    ElementType second = ElementType::Int32;

    friend bool operator==(const Shape&, const Shape&) = default;

    // Used for the text of a failed cast. Whatever is not a list is printed as a dictionary, which
    // holds because Root turns away Other before it asks for a name.
    std::string Name() const {
        if (kind == List) {
            return "List<" + std::string(Info(first).name) + ">";
        }
        return "Dictionary<" + std::string(Info(first).name) + ", " +
               std::string(Info(second).name) + ">";
    }
};

// The type names of a generic argument list: "[[System.Int32, mscorlib, ...],[...]]".
std::vector<std::string> GenericArguments(std::string_view className) {
    std::vector<std::string> result;
    const std::size_t open = className.find("[[");
    if (open == std::string_view::npos) {
        return result;
    }
    // Steps over the outer bracket, so pos stands on the bracket that opens the first argument.
    std::size_t pos = open + 1;
    while (pos < className.size() && className[pos] == '[') {
        // The type name ends at the comma before the assembly details, or at the closing bracket
        // if there are none.
        const std::size_t end = className.find_first_of(",]", pos + 1);
        if (end == std::string_view::npos) {
            break;
        }
        result.emplace_back(className.substr(pos + 1, end - pos - 1));
        // Skips the assembly details. After a closing bracket and a comma the next argument opens
        // two characters on; anything else ends the list. So [[System.Int32,
        // mscorlib],[System.String, mscorlib]] yields System.Int32 and System.String.
        const std::size_t close = className.find(']', pos);
        if (close == std::string_view::npos || close + 1 >= className.size() ||
            className[close + 1] != ',') {
            break;
        }
        pos = close + 2;
    }
    return result;
}

// A list is recognised by its three member names and the declared type of its items, whatever the
// class is called. A dictionary is recognised by the arguments in its class name, because an empty
// one need not hold a pair whose types could be examined. Everything else comes back as Other.
Shape ShapeOf(const StreamReader& stream, const Object& root) {
    if (root.kind != Object::Class) {
        return {};
    }
    const Members m(stream, root);
    if (m.Count() == 3 && m.Has("_items") && m.Has("_size") && m.Has("_version")) {
        const MemberType& items = m.Type("_items");
        if (items.binaryType == PrimitiveArray) {
            return {Shape::List, items.primitive};
        }
        if (items.binaryType == StringArray) {
            return {Shape::List, ElementType::String};
        }
        return {};
    }
    const std::string_view name = root.info->name;
    if (name.starts_with("System.Collections.Generic.Dictionary`2[[")) {
        const std::vector<std::string> args = GenericArguments(name);
        if (args.size() == 2) {
            const std::optional<ElementType> key = FromFullName(args[0]);
            const std::optional<ElementType> value = FromFullName(args[1]);
            if (key && value) {
                return {Shape::Dictionary, *key, *value};
            }
        }
    }
    return {};
}

// Reads the stream and returns the root object checked against the wanted shape; nullptr for a
// null root.
const Object* Root(const StreamReader& stream, std::int32_t rootId, const Shape& wanted) {
    if (rootId == 0) {
        return nullptr;
    }
    const Object& root = stream.Get(rootId);
    const Shape shape = ShapeOf(stream, root);
    // Tested before the comparison so that the two errors stay apart: an unknown object is a
    // SerializationError, while a list of integers read as a list of strings is an
    // InvalidCastError.
    if (shape.kind == Shape::Other) {
        Fail("the root object is not a known collection");
    }
    if (shape != wanted) {
        throw InvalidCastError("Unable to cast object of type " + shape.Name() + " to type " +
                               wanted.Name() + ".");
    }
    return &root;
}

// Expands the backing array to one value per slot, unused capacity included. Root has compared
// only the declared type of the member, and a reference may lead to any object, so the kind of the
// object itself is checked again here.
template <class T>
std::vector<T> ArrayItems(const StreamReader& stream, const Object* items) {
    if constexpr (kIsString<T>) {
        if (items == nullptr || items->kind != Object::StringArray) {
            Fail("the list's items are not an array of strings");
        }
        std::vector<T> result;
        // The length counts slots, so it already covers the null runs that the loop below expands.
        result.reserve(static_cast<std::size_t>(items->length));
        for (const Value& v : items->values) {
            if (v.kind == Value::Null) {
                // Null for a nullable string; the empty slot of a std::string list (ReadList
                // refuses a null inside the count).
                result.insert(result.end(), static_cast<std::size_t>(v.number), T{});
            } else {
                result.push_back(StringValue<T>(&stream.Get(v.number), "element"));
            }
        }
        return result;
    } else {
        if (items == nullptr || items->kind != Object::PrimitiveArray ||
            items->primitive != ElementOf<T>::type) {
            Fail("the list's items are not an array of " +
                 std::string(Info(ElementOf<T>::type).name));
        }
        const std::size_t size = Info(ElementOf<T>::type).size;
        std::vector<T> result;
        result.reserve(static_cast<std::size_t>(items->length));
        // ReadPrimitiveArray took exactly length * size bytes, so each step finds a whole element.
        for (std::size_t i = 0; i < items->raw.size(); i += size) {
            result.push_back(FromBits<T>(LittleEndian(items->raw.subspan(i, size))));
        }
        return result;
    }
}

// Rebuilds a list with its stored count, version and capacity; the capacity is simply the number
// of slots in the items array.
template <class T>
List<T> ReadList(const StreamReader& stream, const Object& root) {
    const Members m(stream, root);
    const std::int32_t size = m.Int("_size");
    const std::int32_t version = m.Int("_version");
    const Object* items = m.Ref("_items");
    std::vector<T> values = ArrayItems<T>(stream, items);
    // FromStored relies on this range. An array of 4 slots with a size of 3 is a list with one
    // free slot; a size of 5 is refused.
    if (size < 0 || static_cast<std::size_t>(size) > values.size()) {
        Fail("the list's size is outside its array");
    }
    // ArrayItems has already turned nulls into empty strings, which look like real ones, so the
    // check goes back to the stored values.
    if constexpr (std::is_same_v<T, std::string>) {
        // A null past the count is an empty slot; one inside it has no std::string form.
        std::size_t index = 0;
        for (const Value& v : items->values) {
            // index is the first slot that v covers. For two strings followed by a run of two
            // nulls, the run starts at slot 2: with a size of 2 it is spare capacity, with a size
            // of 3 it reaches into the list and fails.
            if (v.kind == Value::Null && index < static_cast<std::size_t>(size)) {
                Fail("a null element where a string is required");
            }
            index += v.kind == Value::Null ? static_cast<std::size_t>(v.number) : 1;
        }
    }
    return List<T>::FromStored(std::move(values), size, version);
}

// The bucket count decides whether pairs are expected. At 0 nothing was ever added, so the pairs
// must be absent or null. Above 0 the array must be there but may be empty, as a dictionary keeps
// its buckets when its entries are removed.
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
            // The class name of a pair is not examined: two members named key and value with the
            // right types are enough.
            if (pm.Count() != 2) {
                Fail("a pair that is not a key-value record");
            }
            // Both are looked up by name, so their order in the record does not matter.
            pairs.emplace_back(pm.Typed<K>("key"), pm.Typed<V>("value"));
        }
    } else if (m.Has("KeyValuePairs") && m.Ref("KeyValuePairs") != nullptr) {
        Fail("pairs in a dictionary without buckets");
    }
    // The pairs go in by array order, which becomes the enumeration order. Inserting more pairs
    // than there are buckets raises the bucket count: 4 pairs with a stored count of 3 end at 7.
    return Dictionary<K, V>::FromStored(version, hashSize, pairs);
}

// Function templates cannot be partially specialised, so NrbfDeserialize chooses between list and
// dictionary through this class template. It has no general definition, so any other type fails to
// compile.
template <class T>
struct Reading;

template <class T>
struct Reading<List<T>> {
    static std::optional<List<T>> Read(std::span<const std::uint8_t> bytes) {
        // Must live until the result is built, because root points into it. The finished list
        // holds its own copies and no view of the bytes.
        StreamReader stream(bytes);
        const std::int32_t rootId = stream.ReadAll();
        const Object* root = Root(stream, rootId, {Shape::List, ElementOf<T>::type});
        if (root == nullptr) {
            return std::nullopt;
        }
        return ReadList<T>(stream, *root);
    }
};

// Follows the same steps as the list form, with the key and value types both part of the wanted
// shape, so a mismatch in either one is a failed cast.
template <class K, class V>
struct Reading<Dictionary<K, V>> {
    static std::optional<Dictionary<K, V>> Read(std::span<const std::uint8_t> bytes) {
        StreamReader stream(bytes);
        const std::int32_t rootId = stream.ReadAll();
        const Object* root =
            Root(stream, rootId, {Shape::Dictionary, ElementOf<K>::type, ElementOf<V>::type});
        if (root == nullptr) {
            return std::nullopt;
        }
        return ReadDictionary<K, V>(stream, *root);
    }
};

}  // namespace

// The definition is visible only in this source file, so other files can link only against the
// instantiations made by the macros below. A new element or key type has to be covered by them
// too.
template <class T>
std::optional<T> NrbfDeserialize(std::span<const std::uint8_t> bytes) {
    return Reading<T>::Read(bytes);
}

// The second parameter exists because the loop over the value types passes an extra argument to
// the macro it is given; a list has no use for it.
#define SLINGCLIMB_NRBF_READ_LIST(T, unused) \
    template std::optional<List<T>> NrbfDeserialize<List<T>>(std::span<const std::uint8_t>);
// The value type comes first since the loop supplies it, and the key is the extra argument passed
// through.
#define SLINGCLIMB_NRBF_READ_DICTIONARY(V, K)                                   \
    template std::optional<Dictionary<K, V>> NrbfDeserialize<Dictionary<K, V>>( \
        std::span<const std::uint8_t>);
// Runs the value loop for one key type; the loop over the keys at the end then covers each
// combination of key and value.
#define SLINGCLIMB_NRBF_READ_DICTIONARIES(K) \
    SLINGCLIMB_NRBF_FOR_EACH_VALUE(SLINGCLIMB_NRBF_READ_DICTIONARY, K)
SLINGCLIMB_NRBF_FOR_EACH_VALUE(SLINGCLIMB_NRBF_READ_LIST, _)
SLINGCLIMB_NRBF_FOR_EACH_KEY(SLINGCLIMB_NRBF_READ_DICTIONARIES)

}  // namespace engine
