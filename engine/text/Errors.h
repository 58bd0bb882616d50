#pragma once

#include <stdexcept>
#include <string>

namespace engine {

// The errors raised by the engine's parsers and readers of stored text. They are not caught where
// they are raised: they reach the caller, and an exception that escapes a component callback is
// caught and logged by the engine.

// Text that is not in the expected form (a number, a date-time, a duration, Base64).
class FormatError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A well-formed number or duration outside the range of its type.
class OverflowError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A byte stream that is not a serialised object of a shape the reader knows.
class SerializationError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A serialised object of another type than the one asked for.
class InvalidCastError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// An index past the end of a sequence.
class IndexOutOfRangeError : public std::out_of_range {
public:
    using std::out_of_range::out_of_range;
};

// A lookup of a key that is not there.
class KeyNotFoundError : public std::out_of_range {
public:
    using std::out_of_range::out_of_range;
};

// A file that does not exist or cannot be read.
class FileNotFoundError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace engine
