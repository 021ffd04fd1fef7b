/* The many-documents read through the C interface: the sheets of three documents (one of a
 * single symbol, encrypted, and two in parts) shuffled with a blank page, read in one call,
 * each document whole; a sheet left out, and that document alone says what is missing;
 * the same documents from the part files of the pages. A plain C program. */
#include "dotweave/document.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

/* release_fonts.cpp */
void ReleaseFontsAtExit(void);

static int failures = 0;
#define CHECK(condition)                                                                          \
    do {                                                                                          \
        if (!(condition)) fprintf(stderr, "%s:%d: %s\n", __FILE__, __LINE__, #condition), ++failures; \
    } while (0)

struct Document {
    const char *name;
    uint32_t length;
    uint8_t *bytes;
    dw_sheets *sheets;
};

static int32_t Password(void *user, int32_t attempt, char *buffer, uint32_t size) {
    (void)user, (void)attempt;
    if (size < 6) return 0;
    memcpy(buffer, "secret", 6);
    return 6;
}

static void Make(struct Document *document, uint32_t seed, const char *password) {
    document->bytes = malloc(document->length);
    srand(seed);
    for (uint32_t k = 0; k < document->length; ++k) document->bytes[k] = (uint8_t)(rand() >> 7);
    dw_write_options *options = dw_write_options_new();
    CHECK(dw_write_options_set_paper(options, DW_PAPER_LETTER) == DW_OK);
    if (password) CHECK(dw_write_options_set_password(options, password, (uint32_t)strlen(password)) == DW_OK);
    int32_t result = 0;
    document->sheets = dw_write_document(document->bytes, document->length, document->name, options, NULL, NULL, &result);
    CHECK(result == DW_OK && document->sheets != NULL);
    dw_write_options_free(options);
}

static void AddSheet(dw_reader *reader, const struct Document *document, uint32_t index) {
    MonoBitmap *bitmap = NULL;
    CHECK(dw_sheets_bitmap(document->sheets, index, &bitmap) == DW_OK);
    CHECK(dw_reader_add_mono(reader, bitmap->bits, bitmap->width, bitmap->height, bitmap->bytesPerLine, 600) == DW_OK);
    dw_bitmap_free(bitmap);
}

/* The documents' sheets in a shuffled order with a blank page, all but sheet `skip` of document 1. */
static dw_reader *Stack(const struct Document *documents, uint32_t skip) {
    static uint8_t blank[200 * 200];
    memset(blank, 255, sizeof blank);
    dw_reader *reader = dw_reader_new();
    dw_reader_set_password(reader, Password, NULL);
    const uint32_t order[][2] = {{1, 2}, {2, 1}, {0, 0}, {1, 0}, {2, 0}, {1, 1}};
    for (size_t k = 0; k < sizeof order / sizeof order[0]; ++k) {
        if (k == 3) CHECK(dw_reader_add_grey(reader, blank, 200, 200, 200, 300) == DW_OK);
        if (order[k][0] == 1 && order[k][1] == skip) continue;
        AddSheet(reader, &documents[order[k][0]], order[k][1]);
    }
    return reader;
}

/* The reader's documents are documents 1, 2, 0 in this order (the order of their first
 * sheets), those of `whole` read whole. */
static void CheckDocuments(const dw_reader *reader, const struct Document *documents, int whole[3]) {
    const int order[3] = {1, 2, 0};
    for (uint32_t k = 0; k < 3; ++k) {
        const struct Document *expected = &documents[order[k]];
        const char *name = NULL;
        const uint8_t *bytes = NULL;
        uint32_t length = 0, parts = 0;
        const int32_t result = dw_reader_document(reader, k, &name, &bytes, &length);
        CHECK(result == (whole[order[k]] ? DW_OK : DW_ERR_PARTS_MISSING));
        CHECK(name != NULL && strcmp(name, expected->name) == 0);
        if (whole[order[k]]) CHECK(length == expected->length && bytes && !memcmp(bytes, expected->bytes, length));
        const uint32_t missing = dw_reader_document_missing(reader, k, &parts, NULL, 0);
        CHECK(missing == (whole[order[k]] ? 0u : 1u));
        CHECK(parts == (order[k] == 0 ? 0u : dw_sheets_symbols(expected->sheets)));
    }
    const char *name = "";
    CHECK(dw_reader_document(reader, 3, &name, NULL, NULL) == DW_ERR_BAD_REQUEST && name == NULL);
}

int main(void) {
    struct Document documents[3] = {{"key.txt", 700, NULL, NULL}, {"contract.pdf", 120000, NULL, NULL},
                                    {"notes.odt", 70000, NULL, NULL}};
    Make(&documents[0], 1, "secret");
    Make(&documents[1], 2, NULL);
    Make(&documents[2], 3, NULL);
    CHECK(dw_sheets_count(documents[0].sheets) == 1 && dw_sheets_symbols(documents[0].sheets) == 1);
    CHECK(dw_sheets_count(documents[1].sheets) == 3 && dw_sheets_count(documents[2].sheets) == 2);

    uint32_t found = 0;
    dw_reader *all = Stack(documents, UINT32_MAX);
    CHECK(dw_reader_read_documents(all, &found) == DW_OK && found == 3);
    int whole[3] = {1, 1, 1};
    CheckDocuments(all, documents, whole);

    dw_reader *some = Stack(documents, 1);
    CHECK(dw_reader_read_documents(some, &found) == DW_ERR_PARTS_MISSING && found == 3);
    whole[1] = 0;
    CheckDocuments(some, documents, whole);
    uint32_t missing[2] = {0, 0};
    CHECK(dw_reader_document_missing(some, 0, NULL, missing, 2) == 1 && missing[0] == 2);
    dw_reader_free(some);

    /* the part files of the pages, read into a folder and put together from there */
    char folder[] = "/tmp/dotweave-many-XXXXXX";
    CHECK(mkdtemp(folder) != NULL);
    uint32_t written = 0;
    CHECK(dw_reader_write_parts(all, folder, &written) == DW_OK && written == 6);
    dw_reader_free(all);
    dw_reader *parts = dw_reader_new();
    dw_reader_set_password(parts, Password, NULL);
    CHECK(dw_reader_add_parts(parts, folder) == DW_OK);
    CHECK(dw_reader_read_documents(parts, &found) == DW_OK && found == 3);
    for (uint32_t k = 0; k < found; ++k) CHECK(dw_reader_document(parts, k, NULL, NULL, NULL) == DW_OK);
    dw_reader_free(parts);

    dw_reader *none = dw_reader_new();
    CHECK(dw_reader_read_documents(none, &found) == DW_ERR_BAD_REQUEST && found == 0);
    dw_reader_free(none);
    for (int k = 0; k < 3; ++k) dw_sheets_free(documents[k].sheets), free(documents[k].bytes);
    char command[200];
    snprintf(command, sizeof command, "rm -rf '%s'", folder);
    CHECK(system(command) == 0);
    ReleaseFontsAtExit();
    if (failures) fprintf(stderr, "%d failures\n", failures);
    return failures ? 1 : 0;
}
