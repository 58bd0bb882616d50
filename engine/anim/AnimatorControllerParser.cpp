/*
 * Turns JSON text into an AnimatorController, checking values on the way so that later code can
 * rely on sorted keys, positive lengths and non-empty lists. Parsing descends from layers to
 * states to their tracks and events, passing down a `where` string that names the place in the
 * document. The first problem throws a Failure, which unwinds to ParseAnimatorController and
 * becomes the error text there, so no partly built controller is returned. The file reader puts
 * the file's name in front of that text, and the registered loader logs it.
 */
#include "engine/anim/AnimatorControllerParser.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/core/Resources.h"

namespace engine {
namespace {

using Json = nlohmann::json;

// Thrown by Fail and caught in ParseAnimatorController, so the helpers in between can return plain
// values instead of passing errors up. It does not derive from std::exception, so a handler for
// that type would miss it.
struct Failure {
    std::string message;
};

[[noreturn]] void Fail(const std::string& where, const std::string& what) {
    throw Failure{where + " " + what};
}

// For optional members nullptr means that the default stays. A key that is present with the value
// null still yields a pointer, so it goes on to the type check and fails there. The pointer refers
// into the parsed document and must not outlive it.
const Json* Member(const Json& object, const char* key) {
    auto it = object.find(key);
    return it == object.end() ? nullptr : &*it;
}

const Json& Required(const Json& object, const char* key, const std::string& where) {
    const Json* value = Member(object, key);
    if (value == nullptr) {
        Fail(where.empty() ? std::string(key) : where + "." + key, "is missing");
    }
    return *value;
}

float Number(const Json& value, const std::string& where) {
    if (!value.is_number()) {
        Fail(where, "must be a number");
    }
    // The range is checked on the double, before the narrowing, so that the cast stays within what
    // a float can hold. Precision can still be lost: 1e-50 becomes 0.
    const double d = value.get<double>();
    if (!std::isfinite(d) || std::fabs(d) > 1e9) {
        Fail(where, "must be a finite number");
    }
    return static_cast<float>(d);
}

std::string Text(const Json& value, const std::string& where) {
    if (!value.is_string()) {
        Fail(where, "must be a string");
    }
    return value.get<std::string>();
}

const Json& Array(const Json& value, const std::string& where) {
    if (!value.is_array()) {
        Fail(where, "must be a list");
    }
    return value;
}

bool ParseProperty(const std::string& name, AnimatedProperty& out) {
    static const std::pair<const char*, AnimatedProperty> kNames[] = {
        {"localPosition.x", AnimatedProperty::LocalPositionX},
        {"localPosition.y", AnimatedProperty::LocalPositionY},
        {"localPosition.z", AnimatedProperty::LocalPositionZ},
        {"localScale.x", AnimatedProperty::LocalScaleX},
        {"localScale.y", AnimatedProperty::LocalScaleY},
        {"localScale.z", AnimatedProperty::LocalScaleZ},
        {"localEulerAngles.z", AnimatedProperty::LocalEulerZ},
        {"color.r", AnimatedProperty::ColorR},
        {"color.g", AnimatedProperty::ColorG},
        {"color.b", AnimatedProperty::ColorB},
        {"color.a", AnimatedProperty::ColorA},
        {"active", AnimatedProperty::Active},
    };
    for (const auto& [text, property] : kNames) {
        if (name == text) {
            out = property;
            return true;
        }
    }
    return false;
}

// Walks from slash to slash: "Arrow/Head" gives "Arrow" from position 0, then "Head" from position
// 6. A leading, trailing or doubled slash produces an empty part and fails, while an empty path
// returns no parts.
std::vector<std::string> SplitPath(const std::string& path, const std::string& where) {
    std::vector<std::string> parts;
    if (path.empty()) {
        return parts;
    }
    std::size_t start = 0;
    while (true) {
        const std::size_t slash = path.find('/', start);
        std::string part =
            path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        if (part.empty()) {
            Fail(where, "has an empty name between slashes");
        }
        parts.push_back(std::move(part));
        if (slash == std::string::npos) {
            return parts;
        }
        start = slash + 1;
    }
}

// Needs the state's length, already checked, to bound the key times. Keys out of order are refused
// rather than sorted, and Evaluate depends on that order for its binary search.
AnimationTrack ParseTrack(const Json& json, float length, const std::string& where) {
    if (!json.is_object()) {
        Fail(where, "must be an object");
    }
    AnimationTrack track;
    if (const Json* path = Member(json, "path")) {
        track.path = SplitPath(Text(*path, where + ".path"), where + ".path");
    }
    const std::string property = Text(Required(json, "property", where), where + ".property");
    if (!ParseProperty(property, track.property)) {
        Fail(where + ".property", "'" + property + "' is not an animatable property");
    }
    if (const Json* interpolation = Member(json, "interpolation")) {
        const std::string mode = Text(*interpolation, where + ".interpolation");
        if (mode != "linear" && mode != "constant") {
            Fail(where + ".interpolation", "must be \"linear\" or \"constant\"");
        }
        track.stepped = mode == "constant";
    }
    // Comes after the interpolation member is read, so that Active stays stepped even when the
    // file says "linear".
    track.stepped = track.stepped || track.property == AnimatedProperty::Active;
    const Json& keys = Array(Required(json, "keys", where), where + ".keys");
    if (keys.empty()) {
        Fail(where + ".keys", "must hold at least one key");
    }
    for (std::size_t i = 0; i < keys.size(); ++i) {
        const std::string at = where + ".keys[" + std::to_string(i) + "]";
        if (!keys[i].is_array() || keys[i].size() != 2) {
            Fail(at, "must be a pair [seconds, value]");
        }
        Keyframe key{Number(keys[i][0], at + "[0]"), Number(keys[i][1], at + "[1]")};
        // Both ends are allowed. Key time and length went through the same narrowing to float, so
        // a key written with the same number as the length compares equal and passes.
        if (key.time < 0.0f || key.time > length) {
            Fail(at, "lies outside the clip (0 to " + std::to_string(length) + " s)");
        }
        // Equal times are accepted and make a jump: with [[0, 0], [0.25, 1], [0.25, 5]] the value
        // climbs towards 1 and is 5 from 0.25 on.
        if (!track.keys.empty() && key.time < track.keys.back().time) {
            Fail(at, "comes before the key ahead of it");
        }
        track.keys.push_back(key);
    }
    return track;
}

AnimationEvent ParseEvent(const Json& json, const std::string& where) {
    if (!json.is_object()) {
        Fail(where, "must be an object");
    }
    AnimationEvent e;
    e.normalizedTime = Number(Required(json, "normalizedTime", where), where + ".normalizedTime");
    if (e.normalizedTime < 0.0f || e.normalizedTime > 1.0f) {
        Fail(where + ".normalizedTime", "must lie between 0 and 1");
    }
    e.functionName = Text(Required(json, "function", where), where + ".function");
    if (e.functionName.empty()) {
        Fail(where + ".function", "must not be empty");
    }
    if (const Json* i = Member(json, "int")) {
        if (!i->is_number_integer() || i->get<std::int64_t>() < std::numeric_limits<int>::min() ||
            i->get<std::int64_t>() > std::numeric_limits<int>::max()) {
            Fail(where + ".int", "must be a 32-bit whole number");
        }
        e.intParameter = static_cast<int>(i->get<std::int64_t>());
    }
    if (const Json* f = Member(json, "float")) {
        e.floatParameter = Number(*f, where + ".float");
    }
    if (const Json* s = Member(json, "string")) {
        e.stringParameter = Text(*s, where + ".string");
    }
    return e;
}

// Takes the layer's name because the full-path hash covers both names, as in "Base Layer.Idle".
// Both hashes are stored here once for FindState to compare against.
AnimatorState ParseState(const Json& json, const std::string& layerName, const std::string& where) {
    if (!json.is_object()) {
        Fail(where, "must be an object");
    }
    AnimatorState state;
    state.name = Text(Required(json, "name", where), where + ".name");
    if (state.name.empty()) {
        Fail(where + ".name", "must not be empty");
    }
    state.nameHash = StringToHash(state.name);
    state.fullPathHash = StringToHash(layerName + "." + state.name);
    state.length = Number(Required(json, "length", where), where + ".length");
    // Tested after the conversion to float, so a length that rounds to 0 is refused too. This has
    // to precede the tracks, whose keys are checked against the length.
    if (!(state.length > 0.0f)) {
        Fail(where + ".length", "must be a number greater than 0");
    }
    if (const Json* loop = Member(json, "loop")) {
        if (!loop->is_boolean()) {
            Fail(where + ".loop", "must be true or false");
        }
        state.loop = loop->get<bool>();
    }
    if (const Json* speed = Member(json, "speed")) {
        state.speed = Number(*speed, where + ".speed");
    }
    if (const Json* tracks = Member(json, "tracks")) {
        Array(*tracks, where + ".tracks");
        for (std::size_t i = 0; i < tracks->size(); ++i) {
            state.tracks.push_back(ParseTrack((*tracks)[i], state.length,
                                              where + ".tracks[" + std::to_string(i) + "]"));
        }
    }
    if (const Json* events = Member(json, "events")) {
        Array(*events, where + ".events");
        for (std::size_t i = 0; i < events->size(); ++i) {
            state.events.push_back(
                ParseEvent((*events)[i], where + ".events[" + std::to_string(i) + "]"));
        }
        // Unlike keys, events may stand in any order in the file. The stable sort keeps file order
        // on ties: events at 0.5, 0.2 and 0.5 end up as 0.2, the first 0.5, then the second.
        std::stable_sort(state.events.begin(), state.events.end(),
                         [](const AnimationEvent& a, const AnimationEvent& b) {
                             return a.normalizedTime < b.normalizedTime;
                         });
    }
    return state;
}

AnimatorLayer ParseLayer(const Json& json, const std::string& where) {
    if (!json.is_object()) {
        Fail(where, "must be an object");
    }
    AnimatorLayer layer;
    // The name has to be settled before the states are parsed, since it goes into their full-path
    // hashes.
    layer.name = "Base Layer";
    if (const Json* name = Member(json, "name")) {
        layer.name = Text(*name, where + ".name");
    }
    const Json& states = Array(Required(json, "states", where), where + ".states");
    if (states.empty()) {
        Fail(where + ".states", "must hold at least one state");
    }
    for (std::size_t i = 0; i < states.size(); ++i) {
        const std::string at = where + ".states[" + std::to_string(i) + "]";
        AnimatorState state = ParseState(states[i], layer.name, at);
        // Checked before the push_back, as afterwards the state would find itself. FindState
        // returns the first match, so a second state with the same name could not be reached by
        // it.
        if (layer.FindState(state.nameHash) >= 0) {
            Fail(at + ".name", "'" + state.name + "' is used by another state of the layer");
        }
        layer.states.push_back(std::move(state));
    }
    // Resolved once the whole list is in place, so it may name any state in it, by full path as
    // well as by short name. Without the member the index stays 0, which is valid because the list
    // is not empty.
    if (const Json* initial = Member(json, "defaultState")) {
        const std::string name = Text(*initial, where + ".defaultState");
        layer.defaultState = layer.FindState(StringToHash(name));
        if (layer.defaultState < 0) {
            Fail(where + ".defaultState", "'" + name + "' is not a state of the layer");
        }
    }
    return layer;
}

}  // namespace

std::shared_ptr<AnimatorController> ParseAnimatorController(std::string_view text,
                                                            std::string& error) {
    Json root;
    // Syntax errors get their own block so that the message can say the text is not JSON. `root`
    // is declared outside because the second block reads it.
    try {
        root = Json::parse(text.begin(), text.end());
    } catch (const Json::exception& e) {
        error = std::string("is not valid JSON: ") + e.what();
        return nullptr;
    }
    try {
        if (!root.is_object()) {
            Fail("the file", "must hold a JSON object");
        }
        const Json& layers = Array(Required(root, "layers", ""), "layers");
        if (layers.empty()) {
            Fail("layers", "must hold at least one layer");
        }
        auto controller = std::make_shared<AnimatorController>();
        for (std::size_t i = 0; i < layers.size(); ++i) {
            controller->layers.push_back(
                ParseLayer(layers[i], "layers[" + std::to_string(i) + "]"));
        }
        // Success leaves `error` untouched, so callers must judge by the returned pointer and not
        // by the text.
        return controller;
    } catch (const Failure& f) {
        error = f.message;
    } catch (const Json::exception& e) {
        error = e.what();
    }
    return nullptr;
}

// Puts the file's relative path in front of either kind of failure. The controller's name is
// filled in here, since the parser sees only text and leaves it empty.
std::shared_ptr<AnimatorController> ReadAnimatorControllerFile(const ResourceFile& file,
                                                               std::string& error) {
    std::ifstream in(file.path, std::ios::binary);
    if (!in) {
        error = file.relative + ": cannot be read";
        return nullptr;
    }
    std::ostringstream buffer;
    buffer << in.rdbuf();
    std::string text = std::move(buffer).str();
    if (text.starts_with("\xEF\xBB\xBF")) {
        text.erase(0, 3);
    }
    auto controller = ParseAnimatorController(text, error);
    if (controller == nullptr) {
        error = file.relative + ": " + error;
        return nullptr;
    }
    controller->name = file.name;
    return controller;
}

// The static flag lasts for the whole process, so constructing another AnimatorSystem does not
// register the loader a second time.
void RegisterAnimatorControllerLoader() {
    static bool registered = false;
    if (registered) {
        return;
    }
    registered = true;
    Resources::RegisterLoader<AnimatorController>(
        {".json"}, [](const ResourceFile& file) -> std::shared_ptr<AnimatorController> {
            std::string error;
            auto controller = ReadAnimatorControllerFile(file, error);
            if (controller == nullptr) {
                // The caller of the loader gets just a nullptr, so the reason has to be logged
                // before `error` goes out of scope.
                Log::Error(error);
            }
            return controller;
        });
}

}  // namespace engine
