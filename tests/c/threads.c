/*
 * Every function of the C interface from many threads at once, from the first call on (the
 * library makes its constant texts then): each thread's answers, rounds over, must be those one
 * thread gets alone afterwards, the lines' addresses included (one constant copy, shared).
 */
/* pthread_barrier_t: POSIX beside strict C11. */
#define _POSIX_C_SOURCE 200809L

#include <tavelnor.h>

#include <pthread.h>
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#define TEXT(s)                                                                                              \
    {                                                                                                        \
        s, sizeof(s) - 1                                                                                     \
    }

struct Text
{
    const char *bytes;
    size_t length;
};

static struct Text texts[] = {
    TEXT("粤BD12345"),
    TEXT("WJ粤1006X"),
    TEXT("沪12345领"),
    TEXT("沪A1234领"),
    TEXT("粤B1O345"),
    TEXT("京"),
    TEXT("青岛"),
    TEXT("四川省"),
    TEXT("粤·b 12345"),
    TEXT("刚才那辆粤BD12345的车又来了，京A12345和WJ粤1006X也在"),
    TEXT("粤B12345\xED\xA0\x80京A12345"),
    TEXT("粤B1234\0"
         "5"),
    TEXT("189 001 使"),
    TEXT("粤Z1234"),
    TEXT(""),
    {NULL, 0},
    {NULL, 0}, /* a long text, made in main */
};
#define TEXTS (sizeof texts / sizeof texts[0])
#define ROOM 65536
#define THREADS 8
#define ROUNDS 20

/* Everything the functions answer for one text, written out. */
struct Digest
{
    char text[ROOM];
    size_t used;
};

static void put(struct Digest *d, const char *format, ...)
{
    va_list args;
    va_start(args, format);
    const int n = vsnprintf(d->text + d->used, ROOM - d->used, format, args);
    va_end(args);
    if (n > 0)
        d->used += (size_t)n < ROOM - d->used ? (size_t)n : ROOM - d->used - 1;
}

static void putPlate(struct Digest *d, const tavelnor_plate *p)
{
    put(d, "%d %d %d %d %d %d %d %d %zu %p|", p->kind, p->problem, p->province, p->region, p->size, p->valid,
        p->electric, p->office, p->line_count, (const void *)p->lines);
    for (size_t i = 0; i < p->line_count; ++i)
        put(d, "%p %s|", (const void *)p->lines[i], p->lines[i]);
}

static int onFound(const tavelnor_found *found, void *context)
{
    struct Digest *d = context;
    put(d, "found %zu %zu %s ", found->start, found->end, found->plate);
    putPlate(d, &found->reading);
    return 0;
}

static void digest(const struct Text *t, struct Digest *d)
{
    d->used = 0;
    d->text[0] = '\0';
    tavelnor_plate plate;
    put(d, "read %d ", tavelnor_read_plate(t->bytes, t->length, &plate));
    putPlate(d, &plate);
    char buffer[512];
    put(d, "describe %td %s|", tavelnor_describe_plate(t->bytes, t->length, buffer, sizeof buffer), buffer);
    put(d, "find %td|", tavelnor_find_plates(t->bytes, t->length, onFound, d));
    const char *lines[400];
    ptrdiff_t n = tavelnor_lookup_plate(t->bytes, t->length, lines, 400);
    put(d, "plate %td|", n);
    for (ptrdiff_t i = 0; i < n; ++i)
        put(d, "%p %s|", (const void *)lines[i], lines[i]);
    n = tavelnor_lookup_place(t->bytes, t->length, lines, 400);
    put(d, "place %td|", n);
    for (ptrdiff_t i = 0; i < n; ++i)
        put(d, "%p|", (const void *)lines[i]);
    tavelnor_typed typed;
    n = tavelnor_typing(t->bytes, t->length, &typed, buffer, sizeof buffer);
    put(d, "typing %td %d %d %d %u %zu %s|", n, typed.state, typed.kind, typed.problem,
        (unsigned)typed.lengths, typed.from, buffer);
    n = tavelnor_format_plate(t->bytes, t->length, buffer, sizeof buffer);
    put(d, "format %td %s|", n, n >= 0 ? buffer : "");
    put(d, "characters %td %s|", tavelnor_plate_characters(buffer, sizeof buffer), buffer);
    put(d, "names %s %s %s %s %s %s %s %s|", tavelnor_kind_code(plate.kind),
        tavelnor_problem_code(plate.problem), tavelnor_province_abbreviation(plate.province),
        tavelnor_province_name(plate.province), tavelnor_size_code(plate.size),
        tavelnor_state_code(typed.state), tavelnor_version(), tavelnor_result_name(TAVELNOR_NO_PLATE));
}

static pthread_barrier_t start;
static struct Digest *firstRound[THREADS];
static struct Digest *later[THREADS];
static int mismatches[THREADS];

static void *answer(void *argument)
{
    const size_t thread = (size_t)argument;
    struct Digest *mine = firstRound[thread];
    struct Digest *now = later[thread];
    pthread_barrier_wait(&start);
    for (int round = 0; round < ROUNDS; ++round) {
        for (size_t i = 0; i < TEXTS; ++i) {
            /* Each thread in its own order, so that they meet on every function. */
            const size_t t = (i + thread * 3) % TEXTS;
            if (round == 0) {
                digest(&texts[t], &mine[t]);
                continue;
            }
            digest(&texts[t], now);
            if (strcmp(now->text, mine[t].text) != 0)
                ++mismatches[thread];
        }
    }
    return NULL;
}

int main(void)
{
    /* A text past the default form's limit, with plates inside. */
    static char longText[6000];
    for (size_t i = 0; i + 38 <= sizeof longText; i += 38)
        memcpy(longText + i, "刚才那辆粤BD12345的车又来了\n", 38);
    texts[TEXTS - 1].bytes = longText;
    texts[TEXTS - 1].length = sizeof longText;

    pthread_t threads[THREADS];
    pthread_barrier_init(&start, NULL, THREADS);
    for (size_t t = 0; t < THREADS; ++t) {
        firstRound[t] = calloc(TEXTS, sizeof(struct Digest));
        later[t] = malloc(sizeof(struct Digest));
        if (!firstRound[t] || !later[t] || pthread_create(&threads[t], NULL, answer, (void *)t) != 0) {
            fprintf(stderr, "FAIL: cannot start thread %zu\n", t);
            return 1;
        }
    }
    for (size_t t = 0; t < THREADS; ++t)
        pthread_join(threads[t], NULL);

    int failed = 0;
    struct Digest *alone = malloc(sizeof *alone);
    if (!alone)
        return 1;
    for (size_t i = 0; i < TEXTS; ++i) {
        digest(&texts[i], alone);
        for (size_t t = 0; t < THREADS; ++t) {
            if (strcmp(firstRound[t][i].text, alone->text) != 0) {
                fprintf(stderr,
                        "FAIL: text %zu, thread %zu answered\n  %s\nwhere one thread alone answers\n  %s\n",
                        i, t, firstRound[t][i].text, alone->text);
                failed = 1;
            }
        }
    }
    for (size_t t = 0; t < THREADS; ++t) {
        if (mismatches[t]) {
            fprintf(stderr, "FAIL: thread %zu: %d answers changed between rounds\n", t, mismatches[t]);
            failed = 1;
        }
        free(firstRound[t]);
        free(later[t]);
    }
    free(alone);
    if (!failed)
        printf("%d threads, %d rounds, %zu texts: the same answers as one thread alone\n", THREADS, ROUNDS,
               TEXTS);
    return failed;
}
