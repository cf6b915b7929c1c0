#pragma once
// The three ways norvessa-names writes its rows: an aligned table, TSV and
// JSON Lines, all UTF-8 with LF line ends, through one buffer.

#include <cstdint>
#include <iosfwd>
#include <memory>
#include <string>
#include <string_view>

#include "Grids.h"
#include "NameFields.h"
#include "Strokes.h"

namespace names {

enum class Format { Table, Tsv, Json };

// What a writer keeps of the row it wrote for one analysis: the rows of names
// with the same stroke counts differ in their names alone, so the next one
// can be written by a copy. Kept beside the analysis, for the caller holds
// each analysis once.
struct RowCache {
    std::uint8_t size = 0;  // TSV: what follows the name
    char text[127];
    // JSON: where this analysis's two parts stand in the writer's store, and their sizes.
    std::uint32_t at = 0;
    std::uint16_t head = 0, tail = 0;  // 0: not written yet
};

class RowWriter {
public:
    static std::unique_ptr<RowWriter> Create(Format format, bool texts, analysis::StrokeStandard standard,
                                             std::ostream &out);
    virtual ~RowWriter();

    virtual void Header() {}
    // One name, its three characters as analysed, with its analysis.
    virtual void Row(const analysis::NameRow &row, RowCache &cache) = 0;
    // Writes out what the buffer holds.
    void Flush();
    bool Holds() const { return !buffer_.empty(); }

protected:
    explicit RowWriter(std::ostream &out);
    void Written();  // flushes once the buffer is large
    std::string buffer_;

private:
    std::ostream &out_;
};

}  // namespace names
