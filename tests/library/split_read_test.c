/* The split read through the C interface: the sheets of a document in parts read into
 * part files by two readers, each given some of the sheets, and the document put together
 * by a third from the part files alone, byte for byte; a damaged part file, a folder that
 * is not there and a folder that cannot be written are refused. A plain C program: the
 * header must serve C callers. */
#include "dotweave/document.h"

#include <dirent.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

/* release_fonts.cpp */
void ReleaseFontsAtExit(void);

static int failures = 0;
#define CHECK(condition)                                                          \
    do {                                                                          \
        if (!(condition)) fprintf(stderr, "%s:%d: %s\n", __FILE__, __LINE__, #condition), ++failures; \
    } while (0)

/* Sheets `from` to `to` (from 0) of the sheets as pages of a new reader. */
static dw_reader *ReaderOf(const dw_sheets *sheets, uint32_t from, uint32_t to) {
    dw_reader *reader = dw_reader_new();
    for (uint32_t k = from; k <= to; ++k) {
        MonoBitmap *bitmap = NULL;
        CHECK(dw_sheets_bitmap(sheets, k, &bitmap) == DW_OK);
        CHECK(dw_reader_add_mono(reader, bitmap->bits, bitmap->width, bitmap->height, bitmap->bytesPerLine, 600) ==
              DW_OK);
        dw_bitmap_free(bitmap);
    }
    return reader;
}

/* The number of *.dwpart files in the folder, and the path of the first by name in `first`. */
static int PartFiles(const char *folder, char *first, size_t size) {
    DIR *dir = opendir(folder);
    int count = 0;
    first[0] = 0;
    for (struct dirent *entry; dir && (entry = readdir(dir));) {
        const size_t n = strlen(entry->d_name);
        if (n < 7 || strcmp(entry->d_name + n - 7, ".dwpart")) continue;
        ++count;
        if (!first[0] || strcmp(entry->d_name, strrchr(first, '/') + 1) < 0)
            snprintf(first, size, "%s/%s", folder, entry->d_name);
    }
    if (dir) closedir(dir);
    return count;
}

int main(void) {
    char folder[] = "/tmp/dotweave-split-XXXXXX";
    CHECK(mkdtemp(folder) != NULL);
    static uint8_t bytes[120000];
    srand(7);
    for (size_t k = 0; k < sizeof bytes; ++k) bytes[k] = (uint8_t)(rand() >> 7);
    dw_write_options *options = dw_write_options_new();
    CHECK(dw_write_options_set_paper(options, DW_PAPER_LETTER) == DW_OK);
    int32_t result = 0;
    dw_sheets *sheets = dw_write_document(bytes, sizeof bytes, "split.bin", options, NULL, NULL, &result);
    CHECK(result == DW_OK && sheets != NULL);
    const uint32_t count = dw_sheets_count(sheets), symbols = dw_sheets_symbols(sheets);
    CHECK(count >= 2 && symbols >= 2);

    /* two readers, each of some of the sheets, write the part files */
    uint32_t first = 0, second = 0;
    dw_reader *a = ReaderOf(sheets, 0, 0), *b = ReaderOf(sheets, 1, count - 1);
    CHECK(dw_reader_write_parts(a, folder, &first) == DW_OK);
    CHECK(dw_reader_write_parts(b, folder, &second) == DW_OK);
    CHECK(first >= 1 && first + second == symbols);
    CHECK(dw_reader_write_parts(a, "/nonexistent/folder", &first) == DW_ERR_WRITE && first == 0);
    dw_reader_free(a);
    dw_reader_free(b);
    char path[4096];
    CHECK(PartFiles(folder, path, sizeof path) == (int)symbols);

    /* a third puts the document together from the part files alone */
    dw_reader *c = dw_reader_new();
    CHECK(dw_reader_add_parts(c, folder) == DW_OK);
    CHECK(dw_reader_read(c) == DW_OK);
    uint32_t length = 0;
    const uint8_t *back = dw_reader_bytes(c, &length);
    CHECK(length == sizeof bytes && back && memcmp(back, bytes, sizeof bytes) == 0);
    CHECK(strcmp(dw_reader_name(c), "split.bin") == 0);
    dw_reader_free(c);

    /* one part file damaged: refused, and without it the part is missing */
    FILE *file = fopen(path, "r+b");
    CHECK(file && fseek(file, 100, SEEK_SET) == 0 && fputc(0x5A, file) != EOF);
    if (file) fclose(file);
    dw_reader *d = dw_reader_new();
    CHECK(dw_reader_add_parts(d, path) == DW_ERR_PART_FILE);
    CHECK(dw_reader_add_parts(d, folder) == DW_ERR_PART_FILE);
    CHECK(dw_reader_add_parts(d, "/nonexistent/parts") == DW_ERR_BAD_REQUEST);
    CHECK(dw_reader_read(d) == DW_ERR_BAD_REQUEST);
    CHECK(remove(path) == 0);
    CHECK(dw_reader_add_parts(d, folder) == DW_OK);
    CHECK(dw_reader_read(d) == DW_ERR_PARTS_MISSING);
    uint32_t parts = 0, missing[4] = {0};
    CHECK(dw_reader_missing(d, &parts, missing, 4) == 1 && parts == symbols);
    dw_reader_free(d);

    dw_sheets_free(sheets);
    dw_write_options_free(options);
    char command[4200];
    snprintf(command, sizeof command, "rm -rf '%s'", folder);
    CHECK(system(command) == 0);
    ReleaseFontsAtExit();
    if (failures) fprintf(stderr, "%d failures\n", failures);
    return failures ? 1 : 0;
}
