#pragma once
// An inspection source over the object layer's document: its objects are
// loaded one by one, on first use, and kept for the source's life. Most are
// read in place; an object that MuPDF's model would show otherwise (a
// stream, a dictionary MuPDF would reorder or collapse, a name MuPDF would
// cut short, a value beyond its ranges) is converted into a MuPDF object
// (render's ObjectSpace) and read through that.
#include <cstdint>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

#include "cos/document.hpp"
#include "inspect/inspect_source.hpp"
#include "render/object_conversion.hpp"

namespace ts::inspect {

class LayerSource final : public InspectSource {
  public:
    // Converts the trailer when it must; its conversion error is the only
    // failure.
    static SourceResult<std::unique_ptr<LayerSource>> make(cos::Document document);
    // A space nothing was converted into goes back for the next source.
    ~LayerSource() override;
    LayerSource(const LayerSource&) = delete;
    LayerSource& operator=(const LayerSource&) = delete;

    fz_context* context() const override;
    ObjectView trailer() override;
    SourceResult<ObjectView> object_by_id(ObjectId id) override;
    bool is_encrypted() override;
    SourceResult<Dereferenced> dereference(ObjectView object) override;
    SourceResult<ObjectView> dictionary_by_id(ObjectId id) override;
    std::optional<ObjectView> stream_dictionary(ObjectView stream) override;

    // Set the first time an object could not be loaded or converted, or was
    // read only leniently (MuPDF refuses it).
    bool incomplete() const { return incomplete_; }
    const cos::Document& document() const { return document_; }

  private:
    // One object number: first unmet; once met, whether it names an object
    // of the document and under which generation (every reference to the
    // object checks it); then, loaded at most once, the object (read in
    // place or converted) or, when that failed, nothing. A plain state, not
    // a once_flag: the source serves one thread, and a once_flag costs a
    // system call per object.
    struct Cell {
        enum class State : std::uint8_t { Unmet, Unlisted, Listed, Loaded };
        State state = State::Unmet;
        std::uint16_t generation = 0;
        cos::SharedObject in_place;
        std::unique_ptr<render::ConvertedObject> object;
    };

    LayerSource(cos::Document document, std::unique_ptr<render::ObjectSpace> space);

    // The cell of a number within the table is found by indexing; others
    // (numbers a hostile file names, or past the table) are kept by number.
    Cell& cell_for(std::uint32_t number);
    [[gnu::noinline]] Cell& far_cell(std::uint32_t number);
    // Looks the generation up: the cell's state becomes Listed, with the
    // generation cos::object_numbers would list the number under, or
    // Unlisted.
    [[gnu::noinline]] void meet(Cell& cell, std::uint32_t number);
    SourceResult<ObjectView> target_of(ObjectId id);
    // Loads the object into the cell: in place, or converted; nothing (and
    // the source incomplete) when that fails or the object was read only
    // leniently.
    void load_cell(Cell& cell, std::uint32_t number);

    cos::Document document_;
    // Declared before the objects converted into it, so it outlives them.
    std::unique_ptr<render::ObjectSpace> space_;
    // The trailer, read in place or else converted.
    std::optional<cos::Object> trailer_in_place_;
    std::optional<render::ConvertedObject> trailer_;
    // By object number, for every number up to the highest the document
    // lists, as far as its size could hold objects (cells_for_numbers).
    std::vector<Cell> cells_;
    std::unordered_map<std::uint32_t, Cell> far_cells_;
    bool incomplete_ = false;
    // Set once anything was converted into the space (or tried to be).
    bool converted_ = false;
};

}  // namespace ts::inspect
