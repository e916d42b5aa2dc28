#include "PlateChunk.h"

#include "PyText.h"

#include "PlateKinds.h"
#include "PlateTable.h"
#include "ProvinceNames.h"

#include <utility>

namespace tavelnor {

using arrow::ArraySpec;
using arrow::SchemaSpec;

// A fixed dictionary: the same values, at the same indices, in every chunk of every stream, in
// both forms (the views point into the utf8 form's bytes).
struct PlateChunk::Dictionary
{
    std::vector<std::string> values;
    std::vector<std::int32_t> offsets; // of each value in column's bytes
    arrow::StringColumn column;
    arrow::ViewColumn views;
    ArraySpec stringsSpec, viewsSpec;

    explicit Dictionary(std::vector<std::string> v) : values(std::move(v))
    {
        for (const std::string &value : values) {
            offsets.push_back(std::int32_t(column.dataBytes()));
            column.push(value);
        }
        const std::int32_t buffer = views.buffer(column.data().data(), std::int64_t(column.dataBytes()));
        for (std::size_t i = 0; i < values.size(); ++i)
            views.pushIn(values[i], buffer, offsets[i]);
        stringsSpec = column.spec();
        viewsSpec = views.spec();
    }
};

namespace {

struct Dictionaries
{
    PlateChunk::Dictionary *kinds, *problems, *provinces, *provinceNames, *sizes;
};

template <typename Texts> std::vector<std::string> utf8Of(const Texts &texts)
{
    std::vector<std::string> out;
    for (const auto &text : texts) {
        out.emplace_back();
        appendUtf8(std::u16string_view(text), out.back());
    }
    return out;
}

SchemaSpec codeField(const char *name, const StreamOptions &options)
{
    const char *text = options.views ? "vu" : "u";
    if (!options.dictionary)
        return {text, name, {}, {}, true};
    return {"c", name, {}, {{text, "", {}, {}, false}}, true};
}

// A bitmap of `rows` bits, all clear, to be set bit by bit.
arrow::Bitmap clearBitmap(std::size_t rows)
{
    arrow::Bitmap map;
    map.bytes.assign((rows + 7) / 8, 0);
    return map;
}

} // namespace

// Made once and never freed: chunks handed over point into them for as long as they are kept.
static const Dictionaries &dictionaries()
{
    static const Dictionaries made = [] {
        std::vector<std::string> kinds, problems;
        for (std::size_t i = 0; i < lookup::kPlateKinds; ++i)
            kinds.emplace_back(lookup::kindCode(lookup::PlateKind(i)));
        // Index p - 1 for problem p: a valid plate has none.
        for (std::size_t i = 1; i < lookup::kPlateProblems; ++i)
            problems.emplace_back(lookup::problemCode(lookup::PlateProblem(i)));
        std::vector<std::u16string_view> names;
        for (std::size_t i = 0; i < lookup::PlateTable::kProvinceCount; ++i)
            names.push_back(lookup::provinceName(i));
        return Dictionaries{new PlateChunk::Dictionary(kinds), new PlateChunk::Dictionary(problems),
                            new PlateChunk::Dictionary(utf8Of(lookup::PlateTable::provinces())),
                            new PlateChunk::Dictionary(utf8Of(names)),
                            new PlateChunk::Dictionary({"small", "large"})};
    }();
    return made;
}

SchemaSpec plateSchema(const StreamOptions &options)
{
    const char *text = options.views ? "vu" : "u";
    std::vector<SchemaSpec> fields;
    if (options.mode == ColumnMode::Find) {
        fields = {{"l", "row", {}, {}, false},
                  {"l", "index", {}, {}, false},
                  {"l", "length", {}, {}, false},
                  {text, "plate", {}, {}, false}};
    }
    for (SchemaSpec &field : std::vector<SchemaSpec>{
             {text, "query", {}, {}, true},
             codeField("kind", options),
             {"b", "valid", {}, {}, true},
             codeField("problem", options),
             codeField("province", options),
             codeField("province_name", options),
             {options.views ? "+L" : "+l", "lines", {{text, "item", {}, {}, true}}, {}, true},
             codeField("size", options),
             {"b", "electric", {}, {}, true},
         })
        fields.push_back(std::move(field));
    return {"+s", "", std::move(fields), {}, false};
}

ArraySpec PlateChunk::codeColumn(const std::vector<std::int8_t> &codes, const arrow::Bitmap &valid,
                                 const Dictionary &values)
{
    if (m_options.dictionary) {
        ArraySpec spec = arrow::numberSpec(codes, &valid);
        spec.dictionary.push_back(m_options.views ? values.viewsSpec : values.stringsSpec);
        return spec;
    }
    TextColumn &text = m_texts.emplace_back();
    text.asViews = m_options.views;
    if (text.asViews) {
        // The dictionary's own views: its bytes are this column's buffer 0 too.
        text.views.buffer(values.column.data().data(), std::int64_t(values.column.dataBytes()));
        text.views.reserve(codes.size());
        const auto *views = static_cast<const arrow::ViewColumn::View *>(values.views.rawViews());
        for (std::size_t i = 0; i < codes.size(); ++i) {
            if (valid.bytes[i >> 3] >> (i & 7) & 1)
                text.views.pushRaw(&views[codes[i]], 1);
            else
                text.views.pushNull();
        }
        return text.spec(&valid);
    }
    text.strings.reserve(codes.size(), codes.size() * 8);
    for (std::size_t i = 0; i < codes.size(); ++i) {
        const bool set = valid.bytes[i >> 3] >> (i & 7) & 1;
        text.strings.push(set ? std::string_view(values.values[std::size_t(codes[i])]) : std::string_view());
    }
    return text.spec(&valid);
}

ArraySpec PlateChunk::linesColumn(const arrow::Bitmap &present, std::size_t lineCount, std::size_t lineBytes)
{
    TextColumn &items = m_texts.emplace_back();
    items.asViews = m_options.views;
    const std::size_t n = facts.size();
    if (items.asViews) {
        // Views of the table's own lines (its buffer 0): nothing is copied.
        const std::string_view table = tableText();
        items.views.buffer(table.data(), std::int64_t(table.size()));
        items.views.reserve(lineCount);
        m_largeLineOffsets.resize(n + 1);
        std::int64_t count = 0;
        for (std::size_t i = 0; i < n; ++i) {
            m_largeLineOffsets[i] = count;
            if (const LinesBlock *lines = facts[i].lines) {
                items.views.pushRaw(lines->views.data(), lines->views.size());
                count += std::int64_t(lines->views.size());
            }
        }
        m_largeLineOffsets[n] = count;
        return {std::int64_t(n),
                present.zeros,
                {present.validity(), m_largeLineOffsets.data()},
                {items.spec()},
                {}};
    }
    items.strings.reserve(lineCount, lineBytes);
    m_lineOffsets.resize(n + 1);
    std::int32_t count = 0;
    for (std::size_t i = 0; i < n; ++i) {
        m_lineOffsets[i] = count;
        if (const LinesBlock *lines = facts[i].lines) {
            const std::size_t base = items.strings.dataBytes();
            items.strings.data().append(lines->bytes);
            for (const std::int32_t end : lines->ends)
                items.strings.pushEnd(base + std::size_t(end));
            count += std::int32_t(lines->ends.size());
        }
    }
    m_lineOffsets[n] = count;
    return {std::int64_t(n), present.zeros, {present.validity(), m_lineOffsets.data()}, {items.spec()}, {}};
}

ArraySpec PlateChunk::spec()
{
    const Dictionaries &d = dictionaries();
    const std::size_t n = facts.size();
    // Every field but the texts, in one pass over the rows.
    arrow::Bitmap &present = m_bitmaps.emplace_back(clearBitmap(n));
    arrow::Bitmap &validValues = m_bitmaps.emplace_back(clearBitmap(n));
    arrow::Bitmap &kindValid = m_bitmaps.emplace_back(clearBitmap(n));
    arrow::Bitmap &problemValid = m_bitmaps.emplace_back(clearBitmap(n));
    arrow::Bitmap &provinceValid = m_bitmaps.emplace_back(clearBitmap(n));
    arrow::Bitmap &sizeValid = m_bitmaps.emplace_back(clearBitmap(n));
    arrow::Bitmap &electricValues = m_bitmaps.emplace_back(clearBitmap(n));
    arrow::Bitmap &electricValid = m_bitmaps.emplace_back(clearBitmap(n));
    std::vector<std::int8_t> &kind = m_codes.emplace_back(n);
    std::vector<std::int8_t> &problem = m_codes.emplace_back(n);
    std::vector<std::int8_t> &province = m_codes.emplace_back(n);
    std::vector<std::int8_t> &size = m_codes.emplace_back(n);
    std::size_t lineBytes = 0, lineCount = 0;
    // How many rows have each: the nulls of each column follow.
    std::size_t presents = 0, valids = 0, provinces = 0, sizes = 0, electrics = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const RowFacts &f = facts[i];
        if (!f.lines)
            continue;
        const std::size_t at = i >> 3;
        const auto bit = std::uint8_t(1u << (i & 7));
        present.bytes[at] |= bit;
        ++presents;
        if (f.problem == 0) {
            ++valids;
            validValues.bytes[at] |= bit;
            kindValid.bytes[at] |= bit;
            kind[i] = std::int8_t(f.kind);
        } else {
            problemValid.bytes[at] |= bit;
            problem[i] = std::int8_t(f.problem - 1);
        }
        if (f.province >= 0) {
            ++provinces;
            provinceValid.bytes[at] |= bit;
            province[i] = f.province;
        }
        if (f.size != 0) {
            ++sizes;
            sizeValid.bytes[at] |= bit;
            size[i] = std::int8_t(f.size - 1);
        }
        if (f.electric != 0) {
            ++electrics;
            electricValid.bytes[at] |= bit;
            electricValues.bytes[at] |= f.electric == 2 ? bit : 0;
        }
        lineBytes += f.lines->bytes.size();
        lineCount += f.lines->ends.size();
    }
    const auto nulls = [n](std::size_t have) { return std::int64_t(n - have); };
    present.zeros = nulls(presents);
    kindValid.zeros = nulls(valids);
    problemValid.zeros = nulls(presents - valids);
    provinceValid.zeros = nulls(provinces);
    sizeValid.zeros = nulls(sizes);
    electricValid.zeros = nulls(electrics);

    std::vector<ArraySpec> fields;
    if (m_options.mode == ColumnMode::Find)
        fields = {arrow::numberSpec(row), arrow::numberSpec(index), arrow::numberSpec(length), plate.spec()};
    fields.push_back(query.spec(&present));
    fields.push_back(codeColumn(kind, kindValid, *d.kinds));
    fields.push_back(arrow::boolSpec(n, validValues, present));
    fields.push_back(codeColumn(problem, problemValid, *d.problems));
    fields.push_back(codeColumn(province, provinceValid, *d.provinces));
    fields.push_back(codeColumn(province, provinceValid, *d.provinceNames));
    fields.push_back(linesColumn(present, lineCount, lineBytes));
    fields.push_back(codeColumn(size, sizeValid, *d.sizes));
    fields.push_back(arrow::boolSpec(n, electricValues, electricValid));
    // A record batch's rows are never null themselves: a null in is a row of nulls.
    return {std::int64_t(n), 0, {nullptr}, std::move(fields), {}};
}

} // namespace tavelnor
