#pragma once
// The three ways norvessa-names writes its rows: an aligned table, TSV and
// JSON Lines, all UTF-8 with LF line ends, through one buffer.

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <memory>
#include <string>
#include <string_view>

#include "Grids.h"
#include "NameFields.h"
#include "Strokes.h"
#include "TextBuffer.h"

namespace names {

enum class Format { Table, Tsv, Json };

// What a writer keeps of the rows it wrote for one analysis: the rows of
// names with the same stroke counts differ in their names and sounds alone,
// so what they share is made once, kept in the writer's store, and copied.
// Kept beside the analysis, for the caller holds each analysis once.
struct RowCache {
    std::uint32_t at = 0;              // where it stands in the store
    std::uint16_t head = 0, tail = 0;  // its sizes, in two parts; 0: not written yet
};

class RowWriter {
public:
    // Where its rows go, a buffer at a time: the sink may take the buffer's
    // text, and the writer empties it after.
    using Sink = std::function<void(analysis::TextBuffer &rows)>;
    // Its headings and keys name the grids as naming does.
    static std::unique_ptr<RowWriter> Create(Format format, bool texts, analysis::StrokeStandard standard,
                                             std::ostream &out, analysis::GridNaming naming = analysis::GridNaming::Window);
    static std::unique_ptr<RowWriter> Create(Format format, bool texts, analysis::StrokeStandard standard, Sink sink,
                                             analysis::GridNaming naming = analysis::GridNaming::Window);
    virtual ~RowWriter();

    virtual void Header() {}
    // One name, its three characters as analysed, with its analysis.
    virtual void Row(const analysis::NameRow &row, RowCache &cache) = 0;
    // Writes out what the buffer holds.
    void Flush();
    bool Holds() const { return !buffer_.empty(); }

protected:
    RowWriter() = default;
    void Written();
    // A field's heading, key and JSON key, as this writer names the grids.
    const analysis::FieldInfo &Named(const analysis::FieldInfo &info) const {
        return analysis::InfoOf(analysis::NamedAs(info.field, naming_));
    }  // flushes once the buffer is large
    // Records in a row's cache where the parts it shares stand in a store
    // (each writer's own, which holds each analysis's parts one after the
    // other in the order first met).
    static void Keep(RowCache &cache, std::size_t at, std::size_t head, std::size_t tail);
    analysis::TextBuffer buffer_;
    analysis::GridNaming naming_ = analysis::GridNaming::Window;

private:
    Sink sink_;
};

}  // namespace names
