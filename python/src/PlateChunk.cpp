#include "PlateChunk.h"

#include "PyText.h"

#include "PlateKinds.h"
#include "PlateTable.h"
#include "ProvinceNames.h"

#include <utility>

namespace tavelnor {

namespace {

using arrow::ArraySpec;
using arrow::SchemaSpec;

// A fixed dictionary: the same values, at the same indices, in every chunk of every stream.
struct Dictionary
{
    std::vector<std::string> values;
    arrow::StringColumn column;

    explicit Dictionary(std::vector<std::string> v) : values(std::move(v))
    {
        for (const std::string &value : values)
            column.push(value);
    }
};

struct Dictionaries
{
    Dictionary kinds, problems, provinces, provinceNames, sizes;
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

// Made once and never freed: chunks handed over point into them for as long as they are kept.
const Dictionaries &dictionaries()
{
    static const Dictionaries *made = [] {
        std::vector<std::string> kinds, problems;
        for (std::size_t i = 0; i < lookup::kPlateKinds; ++i)
            kinds.emplace_back(lookup::kindCode(lookup::PlateKind(i)));
        // Index p - 1 for problem p: a valid plate has none.
        for (std::size_t i = 1; i < lookup::kPlateProblems; ++i)
            problems.emplace_back(lookup::problemCode(lookup::PlateProblem(i)));
        std::vector<std::u16string_view> names;
        for (std::size_t i = 0; i < lookup::PlateTable::kProvinceCount; ++i)
            names.push_back(lookup::provinceName(i));
        return new Dictionaries{Dictionary(kinds), Dictionary(problems),
                                Dictionary(utf8Of(lookup::PlateTable::provinces())),
                                Dictionary(utf8Of(names)), Dictionary({"small", "large"})};
    }();
    return *made;
}

SchemaSpec codeField(const char *name, bool dictionary)
{
    if (!dictionary)
        return {"u", name, {}, {}, true};
    return {"c", name, {}, {{"u", "", {}, {}, false}}, true};
}

// A bitmap of `rows` bits, all clear, to be set bit by bit.
arrow::Bitmap clearBitmap(std::size_t rows)
{
    arrow::Bitmap map;
    map.bytes.assign((rows + 7) / 8, 0);
    return map;
}

} // namespace

SchemaSpec plateSchema(const StreamOptions &options)
{
    const bool d = options.dictionary;
    std::vector<SchemaSpec> fields;
    if (options.mode == ColumnMode::Find) {
        fields = {{"l", "row", {}, {}, false},
                  {"l", "index", {}, {}, false},
                  {"l", "length", {}, {}, false},
                  {"u", "plate", {}, {}, false}};
    }
    for (SchemaSpec &field : std::vector<SchemaSpec>{
             {"u", "query", {}, {}, true},
             codeField("kind", d),
             {"b", "valid", {}, {}, true},
             codeField("problem", d),
             codeField("province", d),
             codeField("province_name", d),
             {"+l", "lines", {{"u", "item", {}, {}, true}}, {}, true},
             codeField("size", d),
             {"b", "electric", {}, {}, true},
         })
        fields.push_back(std::move(field));
    return {"+s", "", std::move(fields), {}, false};
}

ArraySpec PlateChunk::codeColumn(const std::vector<std::int8_t> &codes, const arrow::Bitmap &valid,
                                 const std::vector<std::string> &values, const ArraySpec &dictionary,
                                 bool asDictionary)
{
    if (asDictionary) {
        ArraySpec spec = arrow::numberSpec(codes, &valid);
        spec.dictionary.push_back(dictionary);
        return spec;
    }
    arrow::StringColumn &text = m_strings.emplace_back();
    text.reserve(codes.size(), codes.size() * 8);
    for (std::size_t i = 0; i < codes.size(); ++i) {
        const bool set = valid.bytes[i >> 3] >> (i & 7) & 1;
        text.push(set ? std::string_view(values[std::size_t(codes[i])]) : std::string_view());
    }
    return text.spec(&valid);
}

ArraySpec PlateChunk::spec(const StreamOptions &options)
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
    m_lineOffsets.resize(n + 1);
    std::size_t lineBytes = 0, lineCount = 0;
    // How many rows have each: the nulls of each column follow.
    std::size_t presents = 0, valids = 0, provinces = 0, sizes = 0, electrics = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const RowFacts &f = facts[i];
        m_lineOffsets[i] = std::int32_t(lineCount);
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
    m_lineOffsets[n] = std::int32_t(lineCount);
    const auto nulls = [n](std::size_t have) { return std::int64_t(n - have); };
    present.zeros = nulls(presents);
    kindValid.zeros = nulls(valids);
    problemValid.zeros = nulls(presents - valids);
    provinceValid.zeros = nulls(provinces);
    sizeValid.zeros = nulls(sizes);
    electricValid.zeros = nulls(electrics);

    arrow::StringColumn &items = m_strings.emplace_back();
    items.reserve(lineCount, lineBytes);
    for (const RowFacts &f : facts) {
        if (!f.lines)
            continue;
        const std::size_t base = items.dataBytes();
        items.data().append(f.lines->bytes);
        for (const std::int32_t end : f.lines->ends)
            items.pushEnd(base + std::size_t(end));
    }

    const bool asDictionary = options.dictionary;
    std::vector<ArraySpec> fields;
    if (options.mode == ColumnMode::Find)
        fields = {arrow::numberSpec(row), arrow::numberSpec(index), arrow::numberSpec(length), plate.spec()};
    fields.push_back(query.spec(&present));
    fields.push_back(codeColumn(kind, kindValid, d.kinds.values, d.kinds.column.spec(), asDictionary));
    fields.push_back(arrow::boolSpec(n, validValues, present));
    fields.push_back(
        codeColumn(problem, problemValid, d.problems.values, d.problems.column.spec(), asDictionary));
    fields.push_back(
        codeColumn(province, provinceValid, d.provinces.values, d.provinces.column.spec(), asDictionary));
    fields.push_back(codeColumn(province, provinceValid, d.provinceNames.values,
                                d.provinceNames.column.spec(), asDictionary));
    fields.push_back(
        {std::int64_t(n), present.zeros, {present.validity(), m_lineOffsets.data()}, {items.spec()}, {}});
    fields.push_back(codeColumn(size, sizeValid, d.sizes.values, d.sizes.column.spec(), asDictionary));
    fields.push_back(arrow::boolSpec(n, electricValues, electricValid));
    // A record batch's rows are never null themselves: a null in is a row of nulls.
    return {std::int64_t(n), 0, {nullptr}, std::move(fields), {}};
}

} // namespace tavelnor
