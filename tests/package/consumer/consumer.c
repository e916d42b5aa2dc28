/* A program as a user of the C interface writes one, built against the installed Debian
 * packages by tests/package/deb_consumer_test.sh, once with pkg-config and once with CMake: it
 * reads plates, describes one, lists a place's lines and finds the plates in a sentence, and
 * prints what the library answered (expected.txt). */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <tavelnor.h>

static void read_plate(const char *text, size_t length, const char *shown)
{
    tavelnor_plate plate;
    if (tavelnor_read_plate(text, length, &plate) != 0) {
        puts("tavelnor_read_plate failed");
        exit(1);
    }
    if (!plate.valid) {
        printf("%s: %s\n", shown, tavelnor_problem_code(plate.problem));
        return;
    }
    printf("%s: %s%s%s, %s (%s)", shown, tavelnor_kind_code(plate.kind),
           plate.size == TAVELNOR_SIZE_NONE ? "" : " ",
           plate.size == TAVELNOR_SIZE_NONE ? "" : tavelnor_size_code(plate.size),
           tavelnor_province_name(plate.province), tavelnor_province_abbreviation(plate.province));
    if (plate.region == TAVELNOR_REGION_OFFICE) {
        printf(", office %c", plate.office);
    }
    putchar(':');
    for (size_t i = 0; i < plate.line_count; ++i) {
        printf(" %s", plate.lines[i]);
    }
    putchar('\n');
}

/* As snprintf is used: ask for the size, then take the text whole. */
static void describe_plate(const char *text)
{
    ptrdiff_t needed = tavelnor_describe_plate(text, strlen(text), NULL, 0);
    if (needed < 0) {
        printf("tavelnor_describe_plate: %s\n", tavelnor_result_name(needed));
        exit(1);
    }
    char *description = malloc((size_t)needed + 1);
    if (description == NULL ||
        tavelnor_describe_plate(text, strlen(text), description, (size_t)needed + 1) != needed) {
        puts("tavelnor_describe_plate failed");
        exit(1);
    }
    printf("%s: %s\n", text, description);
    free(description);
}

static void lookup_place(const char *place)
{
    const char *lines[8];
    ptrdiff_t count = tavelnor_lookup_place(place, strlen(place), lines, 8);
    if (count < 0 || count > 8) {
        printf("tavelnor_lookup_place: %td\n", count);
        exit(1);
    }
    printf("%s:", place);
    for (ptrdiff_t i = 0; i < count; ++i) {
        printf(" %s", lines[i]);
    }
    putchar('\n');
}

static int print_found(const tavelnor_found *found, void *context)
{
    (void)context;
    printf("found %s at bytes %zu-%zu: %s\n", found->plate, found->start, found->end,
           tavelnor_kind_code(found->reading.kind));
    return 0;
}

int main(void)
{
    printf("tavelnor %s, interface %d\n", tavelnor_version(), TAVELNOR_INTERFACE_MAJOR);
    read_plate("粤BD12345", strlen("粤BD12345"), "粤BD12345");
    read_plate("WJ粤1006X", strlen("WJ粤1006X"), "WJ粤1006X");
    read_plate("粤B1234\xff", strlen("粤B1234\xff"), "粤B1234 and the byte FF");
    describe_plate("粤BD12345");
    lookup_place("青岛");
    const char *sentence = "车牌粤B·12345和京A0006警。";
    ptrdiff_t found = tavelnor_find_plates(sentence, strlen(sentence), print_found, NULL);
    printf("%td plates found\n", found);
    return 0;
}
