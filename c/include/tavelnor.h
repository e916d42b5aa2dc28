/*
 * tavelnor.h: where a mainland-China vehicle plate was issued, what kind of plate it is and what
 * is wrong with it if it is none, for programs in C and in any language that calls C. Each
 * function answers as the command line tavelnor-lookup does for the same text (and as the
 * JavaScript package's function of the same name does): the same table of 395 plate prefixes,
 * the same rules.
 *
 * Link with libtavelnor (pkg-config tavelnor; in CMake, find_package(Tavelnor) and
 * Tavelnor::tavelnor).
 *
 * Texts in: UTF-8 bytes and their length. A NUL among them is a character like any other; a text
 * may be NULL when its length is 0. Bytes that are not well-formed UTF-8 (overlong forms,
 * surrogates such as ED A0 80, anything above U+10FFFF, stray or missing continuation bytes)
 * make the text no plate: its reading has the problem TAVELNOR_PROBLEM_NOT_UTF8, the lookups
 * find nothing, and typing is impossible from the first bad byte. Positions out are byte
 * offsets into the text.
 *
 * Answers out:
 * - codes: enum values, each named by a function (tavelnor_kind_code ...);
 * - lines: pointers to NUL-terminated UTF-8 lines of the library's constant copy of the table,
 *   valid for as long as the library is loaded; never to be freed or written;
 * - other texts: written into the caller's buffer as snprintf writes (at most size - 1 bytes
 *   and a NUL, cut before a character so that what is written stays UTF-8); the function
 *   returns the size the whole text needs, NUL not counted. A buffer of that size plus one
 *   takes it whole. With size 0 the buffer may be NULL, and nothing is written.
 * Nothing is allocated for the caller, and nothing needs to be released.
 *
 * Failures: a negative result, one of TAVELNOR_ERROR_*; no C++ exception ever leaves the
 * library. TAVELNOR_NO_PLATE is not a failure but an answer: the text is no plate.
 *
 * Threads: every function may be called from any number of threads at once. The library keeps
 * no state between calls; its constant copy of the table is made once, on first use.
 *
 * Stability: within one major version of this interface (TAVELNOR_INTERFACE_MAJOR, the number
 * in the library's SONAME, libtavelnor.so.1):
 * - every function keeps its name, its parameters and its meaning; functions may be added;
 * - every enum value and every TAVELNOR_* constant keeps its number; new ones are only added
 *   after the last of their list, so a program must expect values it does not know (a kind
 *   after TAVELNOR_KIND_MILITARY) and may pass them to the naming functions, which name them
 *   where the library knows them and give NULL otherwise;
 * - the structs tavelnor_plate, tavelnor_found and tavelnor_typed keep their layout: no field
 *   is added, removed, moved or changed in type;
 * - the codes the naming functions give (ASCII: "new-energy", "too-short" ...) never change.
 * The table's lines and the rules are data: a new release may add lines or plate shapes, and
 * then answer some texts differently, as tavelnor-lookup of that release does.
 */
#ifndef TAVELNOR_H
#define TAVELNOR_H

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#if defined(TAVELNOR_BUILDING) && defined(__GNUC__)
#define TAVELNOR_API __attribute__((visibility("default")))
#else
#define TAVELNOR_API
#endif

/* The major version of this interface: the 1 of libtavelnor.so.1. */
#define TAVELNOR_INTERFACE_MAJOR 1

/* Negative results. */
#define TAVELNOR_NO_PLATE (-1)        /* an answer: the text is no plate */
#define TAVELNOR_ERROR_ARGUMENT (-2)  /* a NULL pointer where something must be given */
#define TAVELNOR_ERROR_NO_MEMORY (-3) /* the library's memory ran out (std::bad_alloc inside) */
#define TAVELNOR_ERROR_INTERNAL (-4)  /* a fault of the library; please report it */

/* A plate's kind: the codes of tavelnor-lookup --json's "kind". */
typedef enum tavelnor_kind {
    TAVELNOR_KIND_NONE = 0,            /* no valid plate */
    TAVELNOR_KIND_ORDINARY = 1,        /* "ordinary": 粤B12345 */
    TAVELNOR_KIND_NEW_ENERGY = 2,      /* "new-energy": 粤BD12345, 粤B12345D */
    TAVELNOR_KIND_COACH = 3,           /* "coach": 粤B1234学 */
    TAVELNOR_KIND_TRAILER = 4,         /* "trailer": 粤BA123挂 */
    TAVELNOR_KIND_POLICE = 5,          /* "police": 京A0006警 */
    TAVELNOR_KIND_TEMPORARY = 6,       /* "temporary": 京A1234试 */
    TAVELNOR_KIND_HK_MACAU = 7,        /* "hk-macau": 粤Z1234港 */
    TAVELNOR_KIND_CONSULATE = 8,       /* "consulate": 沪A1234领, 沪12345领 */
    TAVELNOR_KIND_EMBASSY = 9,         /* "embassy": 189001使 */
    TAVELNOR_KIND_EMERGENCY = 10,      /* "emergency": 京X2345应急 */
    TAVELNOR_KIND_ARMED_POLICE = 11,   /* "armed-police": WJ粤1006X */
    TAVELNOR_KIND_CIVIL_AVIATION = 12, /* "civil-aviation": 民航B9016 */
    TAVELNOR_KIND_MILITARY = 13        /* "military": VA12345 */
} tavelnor_kind;

/* What is wrong with a text that is no plate of a known kind: the codes of --json's "problem". */
typedef enum tavelnor_problem {
    TAVELNOR_PROBLEM_NONE = 0,                   /* a valid plate */
    TAVELNOR_PROBLEM_NOT_A_PLATE = 1,            /* "not-a-plate" */
    TAVELNOR_PROBLEM_TOO_SHORT = 2,              /* "too-short" */
    TAVELNOR_PROBLEM_TOO_LONG = 3,               /* "too-long" */
    TAVELNOR_PROBLEM_LETTER_O_OR_I = 4,          /* "letter-o-or-i" */
    TAVELNOR_PROBLEM_TOO_MANY_LETTERS = 5,       /* "too-many-letters" */
    TAVELNOR_PROBLEM_HK_MACAU_OUTSIDE_YUE_Z = 6, /* "hk-macau-outside-yue-z" */
    TAVELNOR_PROBLEM_UNKNOWN_SHAPE = 7,          /* "unknown-shape" */
    TAVELNOR_PROBLEM_NOT_UTF8 = 8                /* "not-utf-8": the bytes are not UTF-8 */
} tavelnor_problem;

/* The 31 provinces by their plates' abbreviation, in the table's order. */
typedef enum tavelnor_province {
    TAVELNOR_PROVINCE_NONE = 0,
    TAVELNOR_PROVINCE_BEIJING = 1,      /* 京 北京市 */
    TAVELNOR_PROVINCE_SHANGHAI = 2,     /* 沪 上海市 */
    TAVELNOR_PROVINCE_TIANJIN = 3,      /* 津 天津市 */
    TAVELNOR_PROVINCE_HEBEI = 4,        /* 冀 河北省 */
    TAVELNOR_PROVINCE_SHANXI = 5,       /* 晋 山西省 */
    TAVELNOR_PROVINCE_NEI_MONGGOL = 6,  /* 蒙 内蒙古自治区 */
    TAVELNOR_PROVINCE_LIAONING = 7,     /* 辽 辽宁省 */
    TAVELNOR_PROVINCE_JILIN = 8,        /* 吉 吉林省 */
    TAVELNOR_PROVINCE_HEILONGJIANG = 9, /* 黑 黑龙江省 */
    TAVELNOR_PROVINCE_JIANGSU = 10,     /* 苏 江苏省 */
    TAVELNOR_PROVINCE_ZHEJIANG = 11,    /* 浙 浙江省 */
    TAVELNOR_PROVINCE_ANHUI = 12,       /* 皖 安徽省 */
    TAVELNOR_PROVINCE_FUJIAN = 13,      /* 闽 福建省 */
    TAVELNOR_PROVINCE_JIANGXI = 14,     /* 赣 江西省 */
    TAVELNOR_PROVINCE_SHANDONG = 15,    /* 鲁 山东省 */
    TAVELNOR_PROVINCE_HENAN = 16,       /* 豫 河南省 */
    TAVELNOR_PROVINCE_HUBEI = 17,       /* 鄂 湖北省 */
    TAVELNOR_PROVINCE_HUNAN = 18,       /* 湘 湖南省 */
    TAVELNOR_PROVINCE_GUANGDONG = 19,   /* 粤 广东省 */
    TAVELNOR_PROVINCE_GUANGXI = 20,     /* 桂 广西壮族自治区 */
    TAVELNOR_PROVINCE_HAINAN = 21,      /* 琼 海南省 */
    TAVELNOR_PROVINCE_CHONGQING = 22,   /* 渝 重庆市 */
    TAVELNOR_PROVINCE_SICHUAN = 23,     /* 川 四川省 */
    TAVELNOR_PROVINCE_GUIZHOU = 24,     /* 贵 贵州省 */
    TAVELNOR_PROVINCE_YUNNAN = 25,      /* 云 云南省 */
    TAVELNOR_PROVINCE_XIZANG = 26,      /* 藏 西藏自治区 */
    TAVELNOR_PROVINCE_SHAANXI = 27,     /* 陕 陕西省 */
    TAVELNOR_PROVINCE_GANSU = 28,       /* 甘 甘肃省 */
    TAVELNOR_PROVINCE_QINGHAI = 29,     /* 青 青海省 */
    TAVELNOR_PROVINCE_NINGXIA = 30,     /* 宁 宁夏回族自治区 */
    TAVELNOR_PROVINCE_XINJIANG = 31     /* 新 新疆维吾尔自治区 */
} tavelnor_province;

/* How much of the place a valid plate's kind tells. */
typedef enum tavelnor_region {
    TAVELNOR_REGION_NONE = 0,    /* nothing (189001使, 民航B9016), or no valid plate */
    TAVELNOR_REGION_OFFICE = 1,  /* the issuing office: its abbreviation and letter (粤B) */
    TAVELNOR_REGION_PROVINCE = 2 /* the province only (WJ粤1006X) */
} tavelnor_region;

/* A new-energy plate's size: --json's "size". */
typedef enum tavelnor_size {
    TAVELNOR_SIZE_NONE = 0,  /* every reading but a new-energy plate's */
    TAVELNOR_SIZE_SMALL = 1, /* "small": the energy letter third, 粤BD12345 */
    TAVELNOR_SIZE_LARGE = 2  /* "large": the energy letter last, 粤B12345D */
} tavelnor_size;

/* A text as it is being typed. */
typedef enum tavelnor_state {
    TAVELNOR_STATE_WHOLE = 0,     /* "whole": a whole plate; it may still grow into another */
    TAVELNOR_STATE_PARTIAL = 1,   /* "partial": not yet a plate, but it can become one */
    TAVELNOR_STATE_IMPOSSIBLE = 2 /* "impossible": no more characters make it a plate */
} tavelnor_state;

/* A text read as a whole plate: what tavelnor-lookup --json writes for it. */
typedef struct tavelnor_plate
{
    tavelnor_kind kind;         /* TAVELNOR_KIND_NONE unless valid */
    tavelnor_problem problem;   /* TAVELNOR_PROBLEM_NONE when valid */
    tavelnor_province province; /* the province the answer names ("province"), or NONE */
    tavelnor_region region;     /* a valid plate's; NONE for any other text */
    tavelnor_size size;         /* a new-energy plate's; NONE for every other reading */
    int valid;                  /* 1: a well-formed plate of a known kind; 0: not */
    int electric;               /* a new-energy plate's: 1 battery electric, 0 not; else -1 */
    char office;                /* region OFFICE: the office letter, 'A' to 'Z'; else 0 */
    /* "lines": the region lines of the table, in table order (a valid plate's office lines; for
     * any other text the default form's lines for its abbreviation and letter). Never NULL. */
    const char *const *lines;
    size_t line_count;
} tavelnor_plate;

/* A plate found inside a text: what tavelnor-lookup --find --json writes for it. */
typedef struct tavelnor_found
{
    size_t start;           /* the byte offset of its first byte in the text */
    size_t end;             /* the byte offset just after its last byte, separator included */
    const char *plate;      /* folded, without its separator (粤B12345), NUL-terminated UTF-8;
                               valid until the callback returns */
    size_t plate_length;    /* bytes of plate, NUL not counted */
    tavelnor_plate reading; /* always a valid plate's */
} tavelnor_found;

/* A text as it is being typed. */
typedef struct tavelnor_typed
{
    tavelnor_state state;
    tavelnor_kind kind;       /* WHOLE: the plate's kind; else NONE */
    tavelnor_problem problem; /* IMPOSSIBLE: why, as the reader says it; else NONE */
    uint32_t lengths;         /* bit n set: the plate can still be n characters long; 0 when IMPOSSIBLE */
    size_t from;              /* IMPOSSIBLE: the byte offset of the first character no plate can
                                 hold there (of the first bad byte for NOT_UTF8); else 0 */
} tavelnor_typed;

/*
 * Reads a text as a whole plate of any kind (粤BD12345, WJ粤1006X, 京·X2345应急, 189001使):
 * full-width and lower-case letters and digits fold, separators (space, ·, -, ...) drop. A text
 * longer than 4096 bytes names no province and no lines unless it is a valid plate.
 * 0, or TAVELNOR_ERROR_ARGUMENT (text NULL with a length, or plate NULL), or another error.
 */
TAVELNOR_API int tavelnor_read_plate(const char *text, size_t length, tavelnor_plate *plate);

/*
 * The kind of a whole plate as a person reads it, in Chinese: 小型新能源汽车号牌（纯电动）,
 * 武警号牌 广东省, or 不是有效号牌：and what is wrong (the last line of tavelnor-lookup --kind).
 * Written into buffer; the size it needs, or an error.
 */
TAVELNOR_API ptrdiff_t tavelnor_describe_plate(const char *text, size_t length, char *buffer, size_t size);

/*
 * Callback for tavelnor_find_plates: 0 to go on, anything else to stop the search there. It must
 * return (no longjmp, no C++ exception out of it).
 */
typedef int (*tavelnor_found_callback)(const tavelnor_found *found, void *context);

/*
 * Every plate inside a text (a message, a report, a log), in text order, as tavelnor-lookup
 * --find finds them: a valid plate with a Chinese character, at most one separator (after the
 * abbreviation or its letter), no Latin letter or digit right after it. Bytes that are not
 * UTF-8 are characters no plate holds; the plates around them are found. Each is handed to
 * callback with context. The number handed over, or an error (those handed over before it
 * stand).
 */
TAVELNOR_API ptrdiff_t tavelnor_find_plates(const char *text, size_t length, tavelnor_found_callback callback,
                                            void *context);

/*
 * The lines tavelnor-lookup prints for a plate or its start (粤B, 粤B·12345; an abbreviation
 * alone for its province's lines), or the kind line of a valid plate whose kind names no office
 * (WJ粤1006X: 武警号牌 广东省). The first `capacity` of them go into lines (NULL allowed with
 * capacity 0). How many there are in all (0: no match), TAVELNOR_NO_PLATE when the text is no
 * plate (it does not start with an abbreviation, is longer than 4096 bytes, or is not UTF-8),
 * or an error.
 */
TAVELNOR_API ptrdiff_t tavelnor_lookup_plate(const char *text, size_t length, const char **lines,
                                             size_t capacity);

/*
 * The table lines of a place (青岛, 四川省), as tavelnor-lookup --place prints them; as
 * tavelnor_lookup_plate gives its lines. How many there are in all (0: no match), or an error.
 */
TAVELNOR_API ptrdiff_t tavelnor_lookup_place(const char *text, size_t length, const char **lines,
                                             size_t capacity);

/*
 * A plate as it is being typed: its state, kind, problem, the lengths it can still reach, into
 * typed; and every character that may come next (UTF-8, folded, in tavelnor_plate_characters'
 * order; empty when impossible), into next. The size next needs, or an error.
 */
TAVELNOR_API ptrdiff_t tavelnor_typing(const char *text, size_t length, tavelnor_typed *typed, char *next,
                                       size_t size);

/*
 * A whole plate as it is printed on the plate itself (粤b 12345: 粤B·12345). The size it
 * needs, TAVELNOR_NO_PLATE when the text is no valid plate, or an error.
 */
TAVELNOR_API ptrdiff_t tavelnor_format_plate(const char *text, size_t length, char *buffer, size_t size);

/*
 * Every character any kind of plate uses, in the order of tavelnor_typing's next: the
 * abbreviations, A-Z, 0-9, then 学 挂 警 ... (for a keyboard). The size it needs, or an error.
 */
TAVELNOR_API ptrdiff_t tavelnor_plate_characters(char *buffer, size_t size);

/* The release, as tavelnor-lookup --version gives it ("1.0.20140808"). */
TAVELNOR_API const char *tavelnor_version(void);

/*
 * The names of the codes, NUL-terminated and constant; NULL for the NONE values, for values this
 * library does not know, and when its memory ran out as its constant texts were made on first
 * use (a later call tries again).
 */
TAVELNOR_API const char *tavelnor_kind_code(tavelnor_kind kind);                     /* "new-energy" */
TAVELNOR_API const char *tavelnor_problem_code(tavelnor_problem problem);            /* "too-short" */
TAVELNOR_API const char *tavelnor_size_code(tavelnor_size size);                     /* "small" */
TAVELNOR_API const char *tavelnor_state_code(tavelnor_state state);                  /* "partial" */
TAVELNOR_API const char *tavelnor_province_abbreviation(tavelnor_province province); /* "粤" */
TAVELNOR_API const char *tavelnor_province_name(tavelnor_province province);         /* "广东省" */
/* A negative result's name: "no-plate", "argument", "no-memory", "internal"; NULL for others. */
TAVELNOR_API const char *tavelnor_result_name(ptrdiff_t result);

#ifdef __cplusplus
}
#endif

#endif /* TAVELNOR_H */
