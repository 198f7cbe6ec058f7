#pragma once
// The error of reading objects through an inspection source. Readers drop
// these where they arise; the texts serve tests and logs of developers only.
#include <string>

#include "inspect/object_id.hpp"

namespace ts::inspect {

class SourceError {
  public:
    enum class Kind {
        ObjectNotFound,  // carries the id
        KindMismatch,    // expected and found kind names
        MissingKey,      // the key
        ReferenceLimit,
        ReferenceCycle,  // carries the id
        NestingLimit,
        Reader,  // the reader's own error on its other paths, with its text
    };

    static SourceError object_not_found(ObjectId id) { return {Kind::ObjectNotFound, id, {}, {}}; }
    static SourceError kind_mismatch(std::string expected, std::string found) {
        return {Kind::KindMismatch, {}, std::move(expected), std::move(found)};
    }
    static SourceError missing_key(std::string key) {
        return {Kind::MissingKey, {}, std::move(key), {}};
    }
    static SourceError reference_limit() { return {Kind::ReferenceLimit, {}, {}, {}}; }
    static SourceError reference_cycle(ObjectId id) { return {Kind::ReferenceCycle, id, {}, {}}; }
    static SourceError nesting_limit() { return {Kind::NestingLimit, {}, {}, {}}; }
    static SourceError reader(std::string text) { return {Kind::Reader, {}, std::move(text), {}}; }

    Kind kind() const { return kind_; }
    ObjectId id() const { return id_; }
    // KindMismatch: the expected kind name; MissingKey: the key; Reader: the text.
    const std::string& first() const { return first_; }
    // KindMismatch: the found kind name.
    const std::string& second() const { return second_; }
    std::string message() const;

    friend bool operator==(const SourceError&, const SourceError&) = default;

  private:
    SourceError(Kind kind, ObjectId id, std::string first, std::string second)
        : kind_(kind), id_(id), first_(std::move(first)), second_(std::move(second)) {}

    Kind kind_;
    ObjectId id_;
    std::string first_;
    std::string second_;
};

}  // namespace ts::inspect
