/*
 * Stores the deletion as a changed entry, so generation 4 becomes 5, while 0xFFFF is kept because
 * adding one would wrap to 0.
 */
#include "organize/deleted_objects.hpp"

namespace ts::organize {

void mark_object_deleted(cos::Document& document, cos::Reference reference) {
    const std::uint16_t generation = reference.generation == 0xFFFF
                                         ? reference.generation
                                         : static_cast<std::uint16_t>(reference.generation + 1);
    document.changed_objects[reference.number] = cos::ChangedEntry::deleted(generation);
}

}  // namespace ts::organize
