/*
 * The C interface as a C program calls it: each function over a table of texts, with the answers
 * tavelnor-lookup and the lookups' own tests give for them (README.md, docs/plates.md,
 * tests/lookup), written out as literals; the caller's room too small, texts that are not UTF-8,
 * a NUL inside a text, the empty text and 10 MB of text. Prints each failed check and ends with 1
 * when any failed.
 */
#include <tavelnor.h>

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

/* A literal with its length, a NUL inside it counted. */
#define TEXT(s) s, sizeof(s) - 1

static int failures = 0;

static void fail(const char *name, const char *what)
{
    fprintf(stderr, "FAIL %s: %s\n", name, what);
    ++failures;
}

static void expect(int ok, const char *name, const char *what)
{
    if (!ok)
        fail(name, what);
}

static void expectText(const char *got, const char *expected, const char *name, const char *what)
{
    if ((got == NULL) != (expected == NULL) || (got && strcmp(got, expected) != 0)) {
        fprintf(stderr, "FAIL %s: %s: got \"%s\", expected \"%s\"\n", name, what, got ? got : "(null)",
                expected ? expected : "(null)");
        ++failures;
    }
}

static void expectNumber(long long got, long long expected, const char *name, const char *what)
{
    if (got != expected) {
        fprintf(stderr, "FAIL %s: %s: got %lld, expected %lld\n", name, what, got, expected);
        ++failures;
    }
}

/* Lines as an answer gives them: how many, the first and the last (NULL: none). */
static void expectLines(const char *const *lines, size_t count, size_t expectedCount, const char *first,
                        const char *last, const char *name)
{
    expectNumber((long long)count, (long long)expectedCount, name, "line count");
    if (count > 0 && count == expectedCount) {
        expectText(lines[0], first, name, "first line");
        expectText(lines[count - 1], last ? last : first, name, "last line");
    }
}

#define YUE_B "粤B广东省（粤）深圳市"
#define JING_A "京A北京市（京）北京市"

/* tavelnor_read_plate: --json's object. */
struct ReadCase
{
    const char *name;
    const char *text;
    size_t length;
    tavelnor_kind kind;
    tavelnor_problem problem;
    tavelnor_province province;
    tavelnor_region region;
    tavelnor_size size;
    int electric;
    char office;
    size_t lineCount;
    const char *firstLine;
    const char *lastLine; /* NULL: the first */
};

static const struct ReadCase readCases[] = {
    {"ordinary", TEXT("粤B12345"), TAVELNOR_KIND_ORDINARY, TAVELNOR_PROBLEM_NONE, TAVELNOR_PROVINCE_GUANGDONG,
     TAVELNOR_REGION_OFFICE, TAVELNOR_SIZE_NONE, -1, 'B', 1, YUE_B, NULL},
    {"full-width lower-case letter", TEXT("粤ｂ12345"), TAVELNOR_KIND_ORDINARY, TAVELNOR_PROBLEM_NONE,
     TAVELNOR_PROVINCE_GUANGDONG, TAVELNOR_REGION_OFFICE, TAVELNOR_SIZE_NONE, -1, 'B', 1, YUE_B, NULL},
    {"separators", TEXT("粤·b 12345"), TAVELNOR_KIND_ORDINARY, TAVELNOR_PROBLEM_NONE,
     TAVELNOR_PROVINCE_GUANGDONG, TAVELNOR_REGION_OFFICE, TAVELNOR_SIZE_NONE, -1, 'B', 1, YUE_B, NULL},
    {"small new energy, electric", TEXT("粤BD12345"), TAVELNOR_KIND_NEW_ENERGY, TAVELNOR_PROBLEM_NONE,
     TAVELNOR_PROVINCE_GUANGDONG, TAVELNOR_REGION_OFFICE, TAVELNOR_SIZE_SMALL, 1, 'B', 1, YUE_B, NULL},
    {"small new energy, not electric", TEXT("粤BF12345"), TAVELNOR_KIND_NEW_ENERGY, TAVELNOR_PROBLEM_NONE,
     TAVELNOR_PROVINCE_GUANGDONG, TAVELNOR_REGION_OFFICE, TAVELNOR_SIZE_SMALL, 0, 'B', 1, YUE_B, NULL},
    {"large new energy, electric", TEXT("粤B12345D"), TAVELNOR_KIND_NEW_ENERGY, TAVELNOR_PROBLEM_NONE,
     TAVELNOR_PROVINCE_GUANGDONG, TAVELNOR_REGION_OFFICE, TAVELNOR_SIZE_LARGE, 1, 'B', 1, YUE_B, NULL},
    {"large new energy, not electric", TEXT("京A12345f"), TAVELNOR_KIND_NEW_ENERGY, TAVELNOR_PROBLEM_NONE,
     TAVELNOR_PROVINCE_BEIJING, TAVELNOR_REGION_OFFICE, TAVELNOR_SIZE_LARGE, 0, 'A', 1, JING_A, NULL},
    {"coach", TEXT("粤B1234学"), TAVELNOR_KIND_COACH, TAVELNOR_PROBLEM_NONE, TAVELNOR_PROVINCE_GUANGDONG,
     TAVELNOR_REGION_OFFICE, TAVELNOR_SIZE_NONE, -1, 'B', 1, YUE_B, NULL},
    {"trailer", TEXT("粤BA123挂"), TAVELNOR_KIND_TRAILER, TAVELNOR_PROBLEM_NONE, TAVELNOR_PROVINCE_GUANGDONG,
     TAVELNOR_REGION_OFFICE, TAVELNOR_SIZE_NONE, -1, 'B', 1, YUE_B, NULL},
    {"police", TEXT("京A0006警"), TAVELNOR_KIND_POLICE, TAVELNOR_PROBLEM_NONE, TAVELNOR_PROVINCE_BEIJING,
     TAVELNOR_REGION_OFFICE, TAVELNOR_SIZE_NONE, -1, 'A', 1, JING_A, NULL},
    {"temporary", TEXT("京A1234试"), TAVELNOR_KIND_TEMPORARY, TAVELNOR_PROBLEM_NONE,
     TAVELNOR_PROVINCE_BEIJING, TAVELNOR_REGION_OFFICE, TAVELNOR_SIZE_NONE, -1, 'A', 1, JING_A, NULL},
    {"Hong Kong", TEXT("粤Z1234港"), TAVELNOR_KIND_HK_MACAU, TAVELNOR_PROBLEM_NONE,
     TAVELNOR_PROVINCE_GUANGDONG, TAVELNOR_REGION_OFFICE, TAVELNOR_SIZE_NONE, -1, 'Z', 1,
     "粤Z广东省（粤）港澳进入内地车辆", NULL},
    {"consulate with an office", TEXT("沪A1234领"), TAVELNOR_KIND_CONSULATE, TAVELNOR_PROBLEM_NONE,
     TAVELNOR_PROVINCE_SHANGHAI, TAVELNOR_REGION_OFFICE, TAVELNOR_SIZE_NONE, -1, 'A', 1,
     "沪A上海市（沪）上海市", NULL},
    {"consulate, province only", TEXT("沪12345领"), TAVELNOR_KIND_CONSULATE, TAVELNOR_PROBLEM_NONE,
     TAVELNOR_PROVINCE_SHANGHAI, TAVELNOR_REGION_PROVINCE, TAVELNOR_SIZE_NONE, -1, 0, 0, NULL, NULL},
    {"embassy", TEXT("189001使"), TAVELNOR_KIND_EMBASSY, TAVELNOR_PROBLEM_NONE, TAVELNOR_PROVINCE_NONE,
     TAVELNOR_REGION_NONE, TAVELNOR_SIZE_NONE, -1, 0, 0, NULL, NULL},
    {"emergency", TEXT("京·X2345应急"), TAVELNOR_KIND_EMERGENCY, TAVELNOR_PROBLEM_NONE,
     TAVELNOR_PROVINCE_BEIJING, TAVELNOR_REGION_PROVINCE, TAVELNOR_SIZE_NONE, -1, 0, 0, NULL, NULL},
    {"armed police", TEXT("WJ粤1006X"), TAVELNOR_KIND_ARMED_POLICE, TAVELNOR_PROBLEM_NONE,
     TAVELNOR_PROVINCE_GUANGDONG, TAVELNOR_REGION_PROVINCE, TAVELNOR_SIZE_NONE, -1, 0, 0, NULL, NULL},
    {"armed police, no province", TEXT("WJ1234T"), TAVELNOR_KIND_ARMED_POLICE, TAVELNOR_PROBLEM_NONE,
     TAVELNOR_PROVINCE_NONE, TAVELNOR_REGION_NONE, TAVELNOR_SIZE_NONE, -1, 0, 0, NULL, NULL},
    {"civil aviation", TEXT("民航B-6513"), TAVELNOR_KIND_CIVIL_AVIATION, TAVELNOR_PROBLEM_NONE,
     TAVELNOR_PROVINCE_NONE, TAVELNOR_REGION_NONE, TAVELNOR_SIZE_NONE, -1, 0, 0, NULL, NULL},
    {"military", TEXT("VA12345"), TAVELNOR_KIND_MILITARY, TAVELNOR_PROBLEM_NONE, TAVELNOR_PROVINCE_NONE,
     TAVELNOR_REGION_NONE, TAVELNOR_SIZE_NONE, -1, 0, 0, NULL, NULL},
    {"an office with no table line", TEXT("粤O00001"), TAVELNOR_KIND_ORDINARY, TAVELNOR_PROBLEM_NONE,
     TAVELNOR_PROVINCE_GUANGDONG, TAVELNOR_REGION_OFFICE, TAVELNOR_SIZE_NONE, -1, 'O', 0, NULL, NULL},
    {"京Z, no table line", TEXT("京Z00000"), TAVELNOR_KIND_ORDINARY, TAVELNOR_PROBLEM_NONE,
     TAVELNOR_PROVINCE_BEIJING, TAVELNOR_REGION_OFFICE, TAVELNOR_SIZE_NONE, -1, 'Z', 0, NULL, NULL},
    /* Not valid: the default form's province and lines for the abbreviation and the letter. */
    {"too short", TEXT("粤B123"), TAVELNOR_KIND_NONE, TAVELNOR_PROBLEM_TOO_SHORT, TAVELNOR_PROVINCE_GUANGDONG,
     TAVELNOR_REGION_NONE, TAVELNOR_SIZE_NONE, -1, 0, 1, YUE_B, NULL},
    {"a full-width letter is in no line", TEXT("粤Ｂ1"), TAVELNOR_KIND_NONE, TAVELNOR_PROBLEM_TOO_SHORT,
     TAVELNOR_PROVINCE_GUANGDONG, TAVELNOR_REGION_NONE, TAVELNOR_SIZE_NONE, -1, 0, 0, NULL, NULL},
    {"an abbreviation alone: its own lines", TEXT("京"), TAVELNOR_KIND_NONE, TAVELNOR_PROBLEM_TOO_SHORT,
     TAVELNOR_PROVINCE_BEIJING, TAVELNOR_REGION_NONE, TAVELNOR_SIZE_NONE, -1, 0, 13, JING_A,
     "京Y北京市（京）北京市"},
    {"粤 and a separator: its 24 lines", TEXT("粤·"), TAVELNOR_KIND_NONE, TAVELNOR_PROBLEM_TOO_SHORT,
     TAVELNOR_PROVINCE_GUANGDONG, TAVELNOR_REGION_NONE, TAVELNOR_SIZE_NONE, -1, 0, 24,
     "粤A广东省（粤）广州市", "粤Z广东省（粤）港澳进入内地车辆"},
    {"a place read as a plate", TEXT("青岛"), TAVELNOR_KIND_NONE, TAVELNOR_PROBLEM_TOO_SHORT,
     TAVELNOR_PROVINCE_QINGHAI, TAVELNOR_REGION_NONE, TAVELNOR_SIZE_NONE, -1, 0, 2, "鲁B山东省（鲁）青岛市",
     "鲁U山东省（鲁）青岛市增补"},
    {"letter O in the serial", TEXT("粤B1O345"), TAVELNOR_KIND_NONE, TAVELNOR_PROBLEM_LETTER_O_OR_I,
     TAVELNOR_PROVINCE_GUANGDONG, TAVELNOR_REGION_NONE, TAVELNOR_SIZE_NONE, -1, 0, 1, YUE_B, NULL},
    {"third letter", TEXT("粤BABC12"), TAVELNOR_KIND_NONE, TAVELNOR_PROBLEM_TOO_MANY_LETTERS,
     TAVELNOR_PROVINCE_GUANGDONG, TAVELNOR_REGION_NONE, TAVELNOR_SIZE_NONE, -1, 0, 1, YUE_B, NULL},
    {"港 outside 粤Z", TEXT("粤B1234港"), TAVELNOR_KIND_NONE, TAVELNOR_PROBLEM_HK_MACAU_OUTSIDE_YUE_Z,
     TAVELNOR_PROVINCE_GUANGDONG, TAVELNOR_REGION_NONE, TAVELNOR_SIZE_NONE, -1, 0, 1, YUE_B, NULL},
    {"too long", TEXT("粤B123456"), TAVELNOR_KIND_NONE, TAVELNOR_PROBLEM_TOO_LONG,
     TAVELNOR_PROVINCE_GUANGDONG, TAVELNOR_REGION_NONE, TAVELNOR_SIZE_NONE, -1, 0, 1, YUE_B, NULL},
    {"emoji in the serial", TEXT("粤B123😀4"), TAVELNOR_KIND_NONE, TAVELNOR_PROBLEM_UNKNOWN_SHAPE,
     TAVELNOR_PROVINCE_GUANGDONG, TAVELNOR_REGION_NONE, TAVELNOR_SIZE_NONE, -1, 0, 1, YUE_B, NULL},
    {"a NUL is a character",
     TEXT("粤B1234\0"
          "5"),
     TAVELNOR_KIND_NONE, TAVELNOR_PROBLEM_TOO_LONG, TAVELNOR_PROVINCE_GUANGDONG, TAVELNOR_REGION_NONE,
     TAVELNOR_SIZE_NONE, -1, 0, 1, YUE_B, NULL},
    {"a word", TEXT("hello"), TAVELNOR_KIND_NONE, TAVELNOR_PROBLEM_NOT_A_PLATE, TAVELNOR_PROVINCE_NONE,
     TAVELNOR_REGION_NONE, TAVELNOR_SIZE_NONE, -1, 0, 0, NULL, NULL},
    {"empty", TEXT(""), TAVELNOR_KIND_NONE, TAVELNOR_PROBLEM_NOT_A_PLATE, TAVELNOR_PROVINCE_NONE,
     TAVELNOR_REGION_NONE, TAVELNOR_SIZE_NONE, -1, 0, 0, NULL, NULL},
    {"NULL and length 0", NULL, 0, TAVELNOR_KIND_NONE, TAVELNOR_PROBLEM_NOT_A_PLATE, TAVELNOR_PROVINCE_NONE,
     TAVELNOR_REGION_NONE, TAVELNOR_SIZE_NONE, -1, 0, 0, NULL, NULL},
    /* Bytes that are not UTF-8, wherever they stand: no plate, no province, no lines. */
    {"a lone surrogate encoded (ED A0 80)", TEXT("\xED\xA0\x80"), TAVELNOR_KIND_NONE,
     TAVELNOR_PROBLEM_NOT_UTF8, TAVELNOR_PROVINCE_NONE, TAVELNOR_REGION_NONE, TAVELNOR_SIZE_NONE, -1, 0, 0,
     NULL, NULL},
    {"a plate and a lone surrogate", TEXT("粤B12345\xED\xA0\x80"), TAVELNOR_KIND_NONE,
     TAVELNOR_PROBLEM_NOT_UTF8, TAVELNOR_PROVINCE_NONE, TAVELNOR_REGION_NONE, TAVELNOR_SIZE_NONE, -1, 0, 0,
     NULL, NULL},
    {"an overlong slash", TEXT("粤B\xC0\xAF"), TAVELNOR_KIND_NONE, TAVELNOR_PROBLEM_NOT_UTF8,
     TAVELNOR_PROVINCE_NONE, TAVELNOR_REGION_NONE, TAVELNOR_SIZE_NONE, -1, 0, 0, NULL, NULL},
    {"above U+10FFFF", TEXT("\xF4\x90\x80\x80"), TAVELNOR_KIND_NONE, TAVELNOR_PROBLEM_NOT_UTF8,
     TAVELNOR_PROVINCE_NONE, TAVELNOR_REGION_NONE, TAVELNOR_SIZE_NONE, -1, 0, 0, NULL, NULL},
    {"粤 cut short", TEXT("\xE7\xB2"), TAVELNOR_KIND_NONE, TAVELNOR_PROBLEM_NOT_UTF8, TAVELNOR_PROVINCE_NONE,
     TAVELNOR_REGION_NONE, TAVELNOR_SIZE_NONE, -1, 0, 0, NULL, NULL},
    {"a stray continuation byte", TEXT("粤B1234\x80"), TAVELNOR_KIND_NONE, TAVELNOR_PROBLEM_NOT_UTF8,
     TAVELNOR_PROVINCE_NONE, TAVELNOR_REGION_NONE, TAVELNOR_SIZE_NONE, -1, 0, 0, NULL, NULL},
};

static void readsPlates(void)
{
    for (size_t i = 0; i < sizeof readCases / sizeof readCases[0]; ++i) {
        const struct ReadCase *c = &readCases[i];
        tavelnor_plate plate;
        memset(&plate, 0x5A, sizeof plate);
        const int result = tavelnor_read_plate(c->text, c->length, &plate);
        expectNumber(result, 0, c->name, "result");
        if (result != 0)
            continue;
        expectText(tavelnor_kind_code(plate.kind), tavelnor_kind_code(c->kind), c->name, "kind");
        expectText(tavelnor_problem_code(plate.problem), tavelnor_problem_code(c->problem), c->name,
                   "problem");
        expectNumber(plate.kind, c->kind, c->name, "kind's number");
        expectNumber(plate.problem, c->problem, c->name, "problem's number");
        expectNumber(plate.valid, c->problem == TAVELNOR_PROBLEM_NONE, c->name, "valid");
        expectNumber(plate.province, c->province, c->name, "province");
        expectNumber(plate.region, c->region, c->name, "region");
        expectNumber(plate.size, c->size, c->name, "size");
        expectNumber(plate.electric, c->electric, c->name, "electric");
        expectNumber(plate.office, c->office, c->name, "office");
        expect(plate.lines != NULL, c->name, "lines is NULL");
        expectLines(plate.lines, plate.line_count, c->lineCount, c->firstLine, c->lastLine, c->name);
    }
}

/* tavelnor_describe_plate: --kind's last line. */
static const struct
{
    const char *name;
    const char *text;
    size_t length;
    const char *line;
} describeCases[] = {
    {"small new energy", TEXT("粤BD12345"), "小型新能源汽车号牌（纯电动）"},
    {"large, not electric", TEXT("京A12345f"), "大型新能源汽车号牌（非纯电动）"},
    {"ordinary", TEXT("粤B12345"), "普通汽车号牌"},
    {"armed police", TEXT("WJ粤1006X"), "武警号牌 广东省"},
    {"armed police, no province", TEXT("WJ1234T"), "武警号牌"},
    /* The same kind and province, an office or none: the province only where the plate has no
       office. */
    {"consulate with an office", TEXT("沪A1234领"), "领馆汽车号牌"},
    {"consulate, province only", TEXT("沪12345领"), "领馆汽车号牌 上海市"},
    {"consulate with an office, again", TEXT("沪A1234领"), "领馆汽车号牌"},
    {"emergency", TEXT("粤12345应急"), "应急救援车辆号牌 广东省"},
    {"letter O", TEXT("粤B1O345"), "不是有效号牌：序号不用字母O和I（可能是0和1）"},
    {"too short", TEXT("粤B123"), "不是有效号牌：号码位数不足"},
    {"港 outside 粤Z", TEXT("粤B1234港"), "不是有效号牌：港、澳只用于粤Z号牌"},
    {"empty", TEXT(""), "不是有效号牌：不是车牌号码"},
    {"NUL inside",
     TEXT("粤B1234\0"
          "5"),
     "不是有效号牌：号码位数过多"},
    {"a lone surrogate encoded", TEXT("\xED\xA0\x80"), "不是有效号牌：不是UTF-8文字"},
};

static void describesPlates(void)
{
    for (size_t i = 0; i < sizeof describeCases / sizeof describeCases[0]; ++i) {
        char line[128];
        const ptrdiff_t size =
            tavelnor_describe_plate(describeCases[i].text, describeCases[i].length, line, sizeof line);
        expectNumber(size, (long long)strlen(describeCases[i].line), describeCases[i].name, "size");
        expectText(line, describeCases[i].line, describeCases[i].name, "line");
    }
}

/* tavelnor_lookup_plate: the default form's lines; tavelnor_lookup_place: --place's. */
struct LookupCase
{
    const char *name;
    const char *text;
    size_t length;
    ptrdiff_t result; /* the line count, or TAVELNOR_NO_PLATE */
    const char *firstLine;
    const char *lastLine;
};

static const struct LookupCase plateCases[] = {
    {"a plate's start", TEXT("粤B"), 1, YUE_B, NULL},
    {"lower case", TEXT("粤b12345"), 1, YUE_B, NULL},
    {"with a separator", TEXT("粤B·12345"), 1, YUE_B, NULL},
    {"an abbreviation alone", TEXT("京"), 13, JING_A, "京Y北京市（京）北京市"},
    {"a kind with no office: its kind line", TEXT("WJ粤1006X"), 1, "武警号牌 广东省", NULL},
    {"emergency", TEXT("京X2345应急"), 1, "应急救援车辆号牌 北京市", NULL},
    {"a full-width letter matches no line", TEXT("粤Ｂ12345"), 0, NULL, NULL},
    {"an office with no line", TEXT("京Z00000"), 0, NULL, NULL},
    {"no abbreviation", TEXT("abc"), TAVELNOR_NO_PLATE, NULL, NULL},
    {"empty", TEXT(""), TAVELNOR_NO_PLATE, NULL, NULL},
    {"NULL and length 0", NULL, 0, TAVELNOR_NO_PLATE, NULL, NULL},
    {"NUL after the letter",
     TEXT("粤B\0"
          "12"),
     1, YUE_B, NULL},
    {"NUL first", TEXT("\0粤B"), TAVELNOR_NO_PLATE, NULL, NULL},
    {"a lone surrogate encoded", TEXT("粤B\xED\xA0\x80"), TAVELNOR_NO_PLATE, NULL, NULL},
};

static const struct LookupCase placeCases[] = {
    {"青岛", TEXT("青岛"), 2, "鲁B山东省（鲁）青岛市", "鲁U山东省（鲁）青岛市增补"},
    {"no such place", TEXT("火星"), 0, NULL, NULL},
    {"empty", TEXT(""), 0, NULL, NULL},
    {"NULL and length 0", NULL, 0, 0, NULL, NULL},
    {"a lone surrogate encoded", TEXT("青岛\xED\xA0\x80"), 0, NULL, NULL},
};

static void looksUp(void)
{
    const char *lines[400];
    for (size_t i = 0; i < sizeof plateCases / sizeof plateCases[0]; ++i) {
        const struct LookupCase *c = &plateCases[i];
        const ptrdiff_t result = tavelnor_lookup_plate(c->text, c->length, lines, 400);
        expectNumber(result, c->result, c->name, "tavelnor_lookup_plate");
        if (result > 0)
            expectLines(lines, (size_t)result, (size_t)c->result, c->firstLine, c->lastLine, c->name);
    }
    for (size_t i = 0; i < sizeof placeCases / sizeof placeCases[0]; ++i) {
        const struct LookupCase *c = &placeCases[i];
        const ptrdiff_t result = tavelnor_lookup_place(c->text, c->length, lines, 400);
        expectNumber(result, c->result, c->name, "tavelnor_lookup_place");
        if (result > 0)
            expectLines(lines, (size_t)result, (size_t)c->result, c->firstLine, c->lastLine, c->name);
    }
}

/* tavelnor_find_plates: each plate with where it stands in bytes. */
#define MOST_FOUND 4
struct Found
{
    size_t count;
    size_t stopAfter; /* 0: never */
    size_t start[MOST_FOUND], end[MOST_FOUND];
    char plate[MOST_FOUND][32];
    tavelnor_kind kind[MOST_FOUND];
    const char *firstLine[MOST_FOUND];
};

static int keep(const tavelnor_found *found, void *context)
{
    struct Found *f = context;
    if (f->count < MOST_FOUND) {
        f->start[f->count] = found->start;
        f->end[f->count] = found->end;
        snprintf(f->plate[f->count], sizeof f->plate[0], "%s", found->plate);
        if (strlen(found->plate) != found->plate_length)
            f->plate[f->count][0] = '?';
        f->kind[f->count] = found->reading.kind;
        f->firstLine[f->count] = found->reading.line_count > 0 ? found->reading.lines[0] : NULL;
    }
    ++f->count;
    return f->stopAfter != 0 && f->count == f->stopAfter;
}

static const struct
{
    const char *name;
    const char *text;
    size_t length;
    size_t count;
    struct
    {
        size_t start, end;
        const char *plate;
        tavelnor_kind kind;
        const char *firstLine;
    } plates[2];
} findCases[] = {
    {"in a message",
     TEXT("刚才那辆粤BD12345的车又来了"),
     1,
     {{12, 22, "粤BD12345", TAVELNOR_KIND_NEW_ENERGY, YUE_B}}},
    {"with its separator", TEXT("粤B·12345"), 1, {{0, 11, "粤B12345", TAVELNOR_KIND_ORDINARY, YUE_B}}},
    {"two, and a kind with no lines",
     TEXT("车WJ粤1006X和京A12345"),
     2,
     {{3, 13, "WJ粤1006X", TAVELNOR_KIND_ARMED_POLICE, NULL},
      {16, 25, "京A12345", TAVELNOR_KIND_ORDINARY, JING_A}}},
    {"around bytes that are not UTF-8",
     TEXT("粤B12345\xFF京A12345"),
     2,
     {{0, 9, "粤B12345", TAVELNOR_KIND_ORDINARY, YUE_B},
      {10, 19, "京A12345", TAVELNOR_KIND_ORDINARY, JING_A}}},
    {"around a lone surrogate encoded",
     TEXT("粤B12345\xED\xA0\x80京A12345"),
     2,
     {{0, 9, "粤B12345", TAVELNOR_KIND_ORDINARY, YUE_B},
      {12, 21, "京A12345", TAVELNOR_KIND_ORDINARY, JING_A}}},
    {"around a NUL",
     TEXT("粤B12345\0京A12345"),
     2,
     {{0, 9, "粤B12345", TAVELNOR_KIND_ORDINARY, YUE_B},
      {10, 19, "京A12345", TAVELNOR_KIND_ORDINARY, JING_A}}},
    {"a Latin letter after it", TEXT("ID粤B12345X9"), 0, {{0, 0, NULL, TAVELNOR_KIND_NONE, NULL}}},
    {"a standard's number", TEXT("GB 50016-2014"), 0, {{0, 0, NULL, TAVELNOR_KIND_NONE, NULL}}},
    {"empty", TEXT(""), 0, {{0, 0, NULL, TAVELNOR_KIND_NONE, NULL}}},
};

static void findsPlates(void)
{
    for (size_t i = 0; i < sizeof findCases / sizeof findCases[0]; ++i) {
        struct Found found;
        memset(&found, 0, sizeof found);
        const char *name = findCases[i].name;
        const ptrdiff_t result = tavelnor_find_plates(findCases[i].text, findCases[i].length, keep, &found);
        expectNumber(result, (long long)findCases[i].count, name, "result");
        expectNumber((long long)found.count, (long long)findCases[i].count, name, "plates handed over");
        for (size_t k = 0; k < findCases[i].count && k < found.count; ++k) {
            expectNumber((long long)found.start[k], (long long)findCases[i].plates[k].start, name, "start");
            expectNumber((long long)found.end[k], (long long)findCases[i].plates[k].end, name, "end");
            expectText(found.plate[k], findCases[i].plates[k].plate, name, "plate");
            expectNumber(found.kind[k], findCases[i].plates[k].kind, name, "kind");
            expectText(found.firstLine[k], findCases[i].plates[k].firstLine, name, "line");
        }
    }
    /* The caller stops after the first of two. */
    struct Found found;
    memset(&found, 0, sizeof found);
    found.stopAfter = 1;
    expectNumber(tavelnor_find_plates(TEXT("粤B12345，京A12345"), keep, &found), 1, "stopped", "result");
    expectNumber((long long)found.count, 1, "stopped", "plates handed over");
}

/* tavelnor_typing: state, next characters, lengths, kind, where and why it cannot go on. */
#define ABBREVIATIONS "京沪津冀晋蒙辽吉黑苏浙皖闽赣鲁豫鄂湘粤桂琼渝川贵云藏陕甘青宁新"
#define SEVEN (1u << 7)
#define EIGHT (1u << 8)

static const struct
{
    const char *name;
    const char *text;
    size_t length;
    tavelnor_state state;
    tavelnor_kind kind;
    tavelnor_problem problem;
    size_t from;
    uint32_t lengths;
    const char *next;
} typingCases[] = {
    {"nothing yet", TEXT(""), TAVELNOR_STATE_PARTIAL, TAVELNOR_KIND_NONE, TAVELNOR_PROBLEM_NONE, 0,
     SEVEN | EIGHT, ABBREVIATIONS "BCEGHJKLNQSVWZ123使应民"},
    {"应 needs 急", TEXT("应"), TAVELNOR_STATE_PARTIAL, TAVELNOR_KIND_NONE, TAVELNOR_PROBLEM_NONE, 0, SEVEN,
     "急"},
    {"an ordinary plate may grow", TEXT("粤B12345"), TAVELNOR_STATE_WHOLE, TAVELNOR_KIND_ORDINARY,
     TAVELNOR_PROBLEM_NONE, 0, SEVEN | EIGHT, "ABCDEFGHJK"},
    {"the longest plate", TEXT("粤B12345D"), TAVELNOR_STATE_WHOLE, TAVELNOR_KIND_NEW_ENERGY,
     TAVELNOR_PROBLEM_NONE, 0, EIGHT, ""},
    {"embassy digits: 使 last", TEXT("189001"), TAVELNOR_STATE_PARTIAL, TAVELNOR_KIND_NONE,
     TAVELNOR_PROBLEM_NONE, 0, SEVEN, "使"},
    /* From where, in bytes: 京 is three. */
    {"港 outside 粤Z", TEXT("京A1234港"), TAVELNOR_STATE_IMPOSSIBLE, TAVELNOR_KIND_NONE,
     TAVELNOR_PROBLEM_HK_MACAU_OUTSIDE_YUE_Z, 8, 0, ""},
    {"O after separators", TEXT("京 A·O"), TAVELNOR_STATE_IMPOSSIBLE, TAVELNOR_KIND_NONE,
     TAVELNOR_PROBLEM_LETTER_O_OR_I, 7, 0, ""},
    {"one digit too many", TEXT("粤B123456"), TAVELNOR_STATE_IMPOSSIBLE, TAVELNOR_KIND_NONE,
     TAVELNOR_PROBLEM_TOO_LONG, 9, 0, ""},
    {"a ninth character", TEXT("粤B12345D1"), TAVELNOR_STATE_IMPOSSIBLE, TAVELNOR_KIND_NONE,
     TAVELNOR_PROBLEM_TOO_LONG, 10, 0, ""},
    {"emoji first", TEXT("😀粤B12345"), TAVELNOR_STATE_IMPOSSIBLE, TAVELNOR_KIND_NONE,
     TAVELNOR_PROBLEM_NOT_A_PLATE, 0, 0, ""},
    {"NUL", TEXT("粤B\0"), TAVELNOR_STATE_IMPOSSIBLE, TAVELNOR_KIND_NONE, TAVELNOR_PROBLEM_UNKNOWN_SHAPE, 4,
     0, ""},
    /* Bytes that are not UTF-8: impossible from the first bad byte, unless impossible before. */
    {"a lone surrogate encoded", TEXT("粤B1\xED\xA0\x80"), TAVELNOR_STATE_IMPOSSIBLE, TAVELNOR_KIND_NONE,
     TAVELNOR_PROBLEM_NOT_UTF8, 5, 0, ""},
    {"a whole plate, then a bad byte", TEXT("粤B12345\xFF"), TAVELNOR_STATE_IMPOSSIBLE, TAVELNOR_KIND_NONE,
     TAVELNOR_PROBLEM_NOT_UTF8, 9, 0, ""},
    {"impossible before the bad byte", TEXT("京AI\xFF"), TAVELNOR_STATE_IMPOSSIBLE, TAVELNOR_KIND_NONE,
     TAVELNOR_PROBLEM_LETTER_O_OR_I, 4, 0, ""},
};

static void types(void)
{
    for (size_t i = 0; i < sizeof typingCases / sizeof typingCases[0]; ++i) {
        const char *name = typingCases[i].name;
        tavelnor_typed typed;
        memset(&typed, 0x5A, sizeof typed);
        char next[256];
        const ptrdiff_t size =
            tavelnor_typing(typingCases[i].text, typingCases[i].length, &typed, next, sizeof next);
        expectNumber(size, (long long)strlen(typingCases[i].next), name, "size");
        expectText(next, typingCases[i].next, name, "next");
        expectText(tavelnor_state_code(typed.state), tavelnor_state_code(typingCases[i].state), name,
                   "state");
        expectNumber(typed.kind, typingCases[i].kind, name, "kind");
        expectText(tavelnor_problem_code(typed.problem), tavelnor_problem_code(typingCases[i].problem), name,
                   "problem");
        expectNumber((long long)typed.from, (long long)typingCases[i].from, name, "from");
        expectNumber(typed.lengths, typingCases[i].lengths, name, "lengths");
    }
}

/* tavelnor_format_plate: as printed on the plate (docs/plates.md, "Display forms"). */
static const struct
{
    const char *name;
    const char *text;
    size_t length;
    ptrdiff_t result;
    const char *form;
} formatCases[] = {
    {"ordinary", TEXT("粤B12345"), 11, "粤B·12345"},
    {"lower case and a blank", TEXT("粤b 12345"), 11, "粤B·12345"},
    {"full width", TEXT("粤Ｂ１２３４５"), 11, "粤B·12345"},
    {"police", TEXT("京a·0006警"), 13, "京·A0006警"},
    {"consulate, province only", TEXT("沪12345领"), 13, "沪123·45领"},
    {"embassy, blanks", TEXT("189 001 使"), 11, "189·001使"},
    {"new energy: no dot", TEXT("粤BD12345"), 10, "粤BD12345"},
    {"not a whole plate", TEXT("粤B123"), TAVELNOR_NO_PLATE, NULL},
    {"empty", TEXT(""), TAVELNOR_NO_PLATE, NULL},
    {"a whole plate, then a bad byte", TEXT("粤B12345\xFF"), TAVELNOR_NO_PLATE, NULL},
};

static void formats(void)
{
    for (size_t i = 0; i < sizeof formatCases / sizeof formatCases[0]; ++i) {
        char form[64] = "untouched";
        const ptrdiff_t result =
            tavelnor_format_plate(formatCases[i].text, formatCases[i].length, form, sizeof form);
        expectNumber(result, formatCases[i].result, formatCases[i].name, "result");
        expectText(form, formatCases[i].form ? formatCases[i].form : "untouched", formatCases[i].name,
                   "form");
    }
}

/* The codes' names, the provinces', the characters and the release. */
static const char *const kindCodes[] = {
    NULL,       "ordinary",  "new-energy", "coach",     "trailer",      "police",         "temporary",
    "hk-macau", "consulate", "embassy",    "emergency", "armed-police", "civil-aviation", "military",
};
static const char *const problemCodes[] = {
    NULL,
    "not-a-plate",
    "too-short",
    "too-long",
    "letter-o-or-i",
    "too-many-letters",
    "hk-macau-outside-yue-z",
    "unknown-shape",
    "not-utf-8",
};
static const char *const provinces[][2] = {
    {"京", "北京市"},   {"沪", "上海市"},         {"津", "天津市"},           {"冀", "河北省"},
    {"晋", "山西省"},   {"蒙", "内蒙古自治区"},   {"辽", "辽宁省"},           {"吉", "吉林省"},
    {"黑", "黑龙江省"}, {"苏", "江苏省"},         {"浙", "浙江省"},           {"皖", "安徽省"},
    {"闽", "福建省"},   {"赣", "江西省"},         {"鲁", "山东省"},           {"豫", "河南省"},
    {"鄂", "湖北省"},   {"湘", "湖南省"},         {"粤", "广东省"},           {"桂", "广西壮族自治区"},
    {"琼", "海南省"},   {"渝", "重庆市"},         {"川", "四川省"},           {"贵", "贵州省"},
    {"云", "云南省"},   {"藏", "西藏自治区"},     {"陕", "陕西省"},           {"甘", "甘肃省"},
    {"青", "青海省"},   {"宁", "宁夏回族自治区"}, {"新", "新疆维吾尔自治区"},
};

static void names(void)
{
    for (int kind = 0; kind < 14; ++kind)
        expectText(tavelnor_kind_code((tavelnor_kind)kind), kindCodes[kind], "kind codes", "a code");
    for (int problem = 0; problem < 9; ++problem)
        expectText(tavelnor_problem_code((tavelnor_problem)problem), problemCodes[problem], "problem codes",
                   "a code");
    for (int p = 0; p < 31; ++p) {
        expectText(tavelnor_province_abbreviation((tavelnor_province)(p + 1)), provinces[p][0], "provinces",
                   provinces[p][1]);
        expectText(tavelnor_province_name((tavelnor_province)(p + 1)), provinces[p][1], "provinces",
                   provinces[p][1]);
    }
    expectText(tavelnor_province_abbreviation(TAVELNOR_PROVINCE_GUANGDONG), "粤", "GUANGDONG",
               "abbreviation");
    expectText(tavelnor_province_name(TAVELNOR_PROVINCE_XINJIANG), "新疆维吾尔自治区", "XINJIANG", "name");
    expectText(tavelnor_size_code(TAVELNOR_SIZE_SMALL), "small", "sizes", "small");
    expectText(tavelnor_size_code(TAVELNOR_SIZE_LARGE), "large", "sizes", "large");
    expectText(tavelnor_state_code(TAVELNOR_STATE_WHOLE), "whole", "states", "whole");
    expectText(tavelnor_state_code(TAVELNOR_STATE_PARTIAL), "partial", "states", "partial");
    expectText(tavelnor_state_code(TAVELNOR_STATE_IMPOSSIBLE), "impossible", "states", "impossible");
    expectText(tavelnor_result_name(TAVELNOR_NO_PLATE), "no-plate", "results", "no plate");
    expectText(tavelnor_result_name(TAVELNOR_ERROR_ARGUMENT), "argument", "results", "argument");
    expectText(tavelnor_result_name(TAVELNOR_ERROR_NO_MEMORY), "no-memory", "results", "no memory");
    expectText(tavelnor_result_name(TAVELNOR_ERROR_INTERNAL), "internal", "results", "internal");
    /* None, and values this library does not know. */
    expectText(tavelnor_province_abbreviation(TAVELNOR_PROVINCE_NONE), NULL, "no province", "abbreviation");
    expectText(tavelnor_province_name((tavelnor_province)32), NULL, "province 32", "name");
    expectText(tavelnor_province_name((tavelnor_province)-1), NULL, "province -1", "name");
    expectText(tavelnor_kind_code((tavelnor_kind)14), NULL, "kind 14", "code");
    expectText(tavelnor_problem_code((tavelnor_problem)9), NULL, "problem 9", "code");
    expectText(tavelnor_size_code(TAVELNOR_SIZE_NONE), NULL, "no size", "code");
    expectText(tavelnor_size_code((tavelnor_size)3), NULL, "size 3", "code");
    expectText(tavelnor_state_code((tavelnor_state)3), NULL, "state 3", "code");
    expectText(tavelnor_result_name(0), NULL, "result 0", "name");
    expectText(tavelnor_result_name(-5), NULL, "result -5", "name");

    char characters[256];
    const char *expected = ABBREVIATIONS "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789学挂警试超港澳领使应急民航";
    expectNumber(tavelnor_plate_characters(characters, sizeof characters), (long long)strlen(expected),
                 "characters", "size");
    expectText(characters, expected, "characters", "text");
    expectText(tavelnor_version(), TAVELNOR_EXPECTED_RELEASE, "version", "release");
}

/* The caller's room: the size needed when it is too small, what fits cut before a character and
   NUL-terminated, nothing past it. */
static void smallRoom(void)
{
    /* 小型新能源汽车号牌（纯电动）: 14 characters of 3 bytes. */
    char line[16];
    memset(line, '#', sizeof line);
    expectNumber(tavelnor_describe_plate(TEXT("粤BD12345"), NULL, 0), 42, "no room", "size");
    expectNumber(tavelnor_describe_plate(TEXT("粤BD12345"), line, 0), 42, "size 0", "size");
    expectNumber(line[0], '#', "size 0", "wrote into the buffer");
    expectNumber(tavelnor_describe_plate(TEXT("粤BD12345"), line, 1), 42, "size 1", "size");
    expectText(line, "", "size 1", "text");
    expectNumber(line[1], '#', "size 1", "wrote past its room");
    memset(line, '#', sizeof line);
    expectNumber(tavelnor_describe_plate(TEXT("粤BD12345"), line, 11), 42, "size 11", "size");
    expectText(line, "小型新", "size 11", "cut before a character");
    expectNumber(line[11], '#', "size 11", "wrote past its room");
    memset(line, '#', sizeof line);
    expectNumber(tavelnor_describe_plate(TEXT("粤BD12345"), line, 10), 42, "size 10", "size");
    expectText(line, "小型新", "size 10", "text");

    /* A form of exactly the room's size less one fits whole. */
    char form[12];
    expectNumber(tavelnor_format_plate(TEXT("粤B12345"), form, sizeof form), 11, "exact room", "size");
    expectText(form, "粤B·12345", "exact room", "form");
    expectNumber(tavelnor_format_plate(TEXT("粤B12345"), form, 6), 11, "cut in the dot", "size");
    expectText(form, "粤B", "cut in the dot", "form cut before the dot");

    char next[8];
    tavelnor_typed typed;
    expectNumber(tavelnor_typing(TEXT("粤B12345"), &typed, next, sizeof next), 10, "typing, small room",
                 "size");
    expectText(next, "ABCDEFG", "typing, small room", "next");
    expectNumber(tavelnor_typing(TEXT("粤B12345"), &typed, NULL, 0), 10, "typing, no room", "size");
    expectText(tavelnor_state_code(typed.state), "whole", "typing, no room", "state");

    char characters[5];
    expectNumber(tavelnor_plate_characters(characters, sizeof characters), 168, "characters, small room",
                 "size");
    expectText(characters, "京", "characters, small room", "text");

    /* Lines: the first few, the count of all. */
    const char *lines[3] = {"#", "#", "#"};
    expectNumber(tavelnor_lookup_plate(TEXT("京"), lines, 2), 13, "two lines' room", "count");
    expectText(lines[0], JING_A, "two lines' room", "first");
    expectText(lines[1], "京B北京市（京）北京市", "two lines' room", "second");
    expectText(lines[2], "#", "two lines' room", "wrote past its room");
    expectNumber(tavelnor_lookup_plate(TEXT("京"), NULL, 0), 13, "no lines' room", "count");
    expectNumber(tavelnor_lookup_place(TEXT("青岛"), NULL, 0), 2, "no lines' room, place", "count");
}

/* NULL where something must be given. */
static int never(const tavelnor_found *found, void *context)
{
    (void)found;
    (void)context;
    return 0;
}

static void badArguments(void)
{
    tavelnor_plate plate;
    tavelnor_typed typed;
    char buffer[8];
    const char *lines[2];
    expectNumber(tavelnor_read_plate(NULL, 3, &plate), TAVELNOR_ERROR_ARGUMENT, "NULL text", "read");
    expectNumber(tavelnor_read_plate(TEXT("粤B12345"), NULL), TAVELNOR_ERROR_ARGUMENT, "NULL plate", "read");
    expectNumber(tavelnor_describe_plate(NULL, 1, buffer, sizeof buffer), TAVELNOR_ERROR_ARGUMENT,
                 "NULL text", "describe");
    expectNumber(tavelnor_describe_plate(TEXT("粤B12345"), NULL, 8), TAVELNOR_ERROR_ARGUMENT, "NULL buffer",
                 "describe");
    expectNumber(tavelnor_find_plates(TEXT("粤B12345"), NULL, NULL), TAVELNOR_ERROR_ARGUMENT, "NULL callback",
                 "find");
    expectNumber(tavelnor_find_plates(NULL, 2, never, NULL), TAVELNOR_ERROR_ARGUMENT, "NULL text", "find");
    expectNumber(tavelnor_lookup_plate(TEXT("京"), NULL, 2), TAVELNOR_ERROR_ARGUMENT, "NULL lines", "plate");
    expectNumber(tavelnor_lookup_place(NULL, 6, lines, 2), TAVELNOR_ERROR_ARGUMENT, "NULL text", "place");
    expectNumber(tavelnor_typing(TEXT("粤"), NULL, buffer, sizeof buffer), TAVELNOR_ERROR_ARGUMENT,
                 "NULL typed", "typing");
    expectNumber(tavelnor_typing(TEXT("粤"), &typed, NULL, 8), TAVELNOR_ERROR_ARGUMENT, "NULL next",
                 "typing");
    expectNumber(tavelnor_format_plate(TEXT("粤B12345"), NULL, 8), TAVELNOR_ERROR_ARGUMENT, "NULL buffer",
                 "format");
    expectNumber(tavelnor_plate_characters(NULL, 8), TAVELNOR_ERROR_ARGUMENT, "NULL buffer", "characters");
}

/* 10 MB of text: a message repeated, a plate in each; blanks around a plate, for the functions
   that read a text whole. */
static void longTexts(void)
{
    static const char message[] = "刚才那辆粤BD12345的车又来了\n"; /* 38 bytes, the plate at 12 */
    const size_t copies = 10 * 1000 * 1000 / (sizeof message - 1);
    const size_t length = copies * (sizeof message - 1);
    char *text = malloc(10 * 1000 * 1000 + 64);
    if (!text) {
        fail("10 MB", "no memory for the text");
        return;
    }
    for (size_t i = 0; i < copies; ++i)
        memcpy(text + i * (sizeof message - 1), message, sizeof message - 1);

    struct Found found;
    memset(&found, 0, sizeof found);
    expectNumber(tavelnor_find_plates(text, length, keep, &found), (long long)copies, "10 MB of messages",
                 "plates found");
    expectNumber((long long)found.start[3], 3 * 38 + 12, "10 MB of messages", "the fourth plate's start");
    expectNumber((long long)found.end[3], 3 * 38 + 22, "10 MB of messages", "the fourth plate's end");
    tavelnor_plate plate;
    expectNumber(tavelnor_read_plate(text, length, &plate), 0, "10 MB of messages", "read");
    expectNumber(plate.problem, TAVELNOR_PROBLEM_NOT_A_PLATE, "10 MB of messages", "problem");
    expectNumber(tavelnor_lookup_place(text, length, NULL, 0), 0, "10 MB of messages", "place");

    /* Blanks, then a plate: still a plate, named with its lines; anything after its letter
       makes the text too long for the default form. */
    const size_t blanks = 10 * 1000 * 1000;
    memset(text, ' ', blanks);
    memcpy(text + blanks, "粤B12345", 9);
    expectNumber(tavelnor_read_plate(text, blanks + 9, &plate), 0, "10 MB of blanks, a plate", "read");
    expectNumber(plate.kind, TAVELNOR_KIND_ORDINARY, "10 MB of blanks, a plate", "kind");
    expectLines(plate.lines, plate.line_count, 1, YUE_B, NULL, "10 MB of blanks, a plate");
    char buffer[64];
    expectNumber(tavelnor_format_plate(text, blanks + 9, buffer, sizeof buffer), 11,
                 "10 MB of blanks, a plate", "format");
    expectText(buffer, "粤B·12345", "10 MB of blanks, a plate", "form");
    tavelnor_typed typed;
    tavelnor_typing(text, blanks + 9, &typed, buffer, sizeof buffer);
    expectText(tavelnor_state_code(typed.state), "whole", "10 MB of blanks, a plate", "typing");
    memcpy(text + blanks + 9, "1", 1);
    tavelnor_typing(text, blanks + 10, &typed, buffer, sizeof buffer);
    expectText(tavelnor_state_code(typed.state), "impossible", "10 MB of blanks, a plate and a digit",
               "typing");
    expectNumber((long long)typed.from, (long long)blanks + 9, "10 MB of blanks, a plate and a digit",
                 "from");
    expectNumber(tavelnor_lookup_plate(text, blanks + 10, NULL, 0), TAVELNOR_NO_PLATE,
                 "10 MB of blanks, a plate and a digit", "default form");
    memcpy(text + blanks, "WJ粤1006X", 10);
    const char *lines[2];
    expectNumber(tavelnor_lookup_plate(text, blanks + 10, lines, 2), 1, "10 MB of blanks, WJ粤1006X",
                 "default form");
    expectText(lines[0], "武警号牌 广东省", "10 MB of blanks, WJ粤1006X", "kind line");
    /* A bad byte at the very end. */
    text[blanks + 10] = '\xFF';
    expectNumber(tavelnor_read_plate(text, blanks + 11, &plate), 0, "10 MB, a bad byte last", "read");
    expectNumber(plate.problem, TAVELNOR_PROBLEM_NOT_UTF8, "10 MB, a bad byte last", "problem");
    free(text);
}

int main(void)
{
    readsPlates();
    describesPlates();
    looksUp();
    findsPlates();
    types();
    formats();
    names();
    smallRoom();
    badArguments();
    longTexts();
    if (failures) {
        fprintf(stderr, "%d checks failed\n", failures);
        return 1;
    }
    puts("the C interface's cases: ok");
    return 0;
}
