/* A user's program over the C interface, as built from the installed files: the kind, the
   province and the region lines of the plate on its command line. */
#include <tavelnor.h>

#include <stdio.h>
#include <string.h>

int main(int argc, char **argv)
{
    const char *text = argc > 1 ? argv[1] : "粤BD12345";
    tavelnor_plate plate;
    if (tavelnor_read_plate(text, strlen(text), &plate) != 0)
        return 2;
    if (!plate.valid) {
        printf("%s\n", tavelnor_problem_code(plate.problem));
        return 1;
    }
    printf("%s %s", tavelnor_kind_code(plate.kind), tavelnor_province_name(plate.province));
    for (size_t i = 0; i < plate.line_count; ++i)
        printf(" %s", plate.lines[i]);
    printf("\n");
    return 0;
}
