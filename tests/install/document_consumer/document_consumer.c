/* A program outside the project that stores a file on sheets of symbols and reads it back
 * from page images, through libdotweave alone.
 *   document_consumer version
 *   document_consumer write FILE NAME SHEETS.pdf
 *   document_consumer read OUTPUT PAGE...      (prints the stored name) */
#include <dotweave/document.h>

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

/* Reads up to one byte more than the largest payload, so a file that is too long still shows as
   too long to dw_write_document instead of being cut to fit. The caller frees the result, which is
   NULL if the file does not open or memory runs out. */
static uint8_t *ReadAll(const char *path, uint32_t *length) {
    FILE *in = fopen(path, "rb");
    if (in == NULL) return NULL;
    uint8_t *bytes = malloc(DW_MAX_PAYLOAD + 1);
    *length = bytes ? (uint32_t)fread(bytes, 1, DW_MAX_PAYLOAD + 1, in) : 0;
    fclose(in);
    return bytes;
}

/* Returns 1 so that a caller can report and give the exit status in one statement. */
static int Fail(const char *what, int32_t result) {
    fprintf(stderr, "document_consumer: %s: %s\n", what, dw_result_text(result));
    return 1;
}

static int Write(const char *input, const char *name, const char *pdf) {
    uint32_t length = 0;
    uint8_t *bytes = ReadAll(input, &length);
    if (bytes == NULL) return Fail(input, DW_ERR_IMAGE);
    int32_t result = 0;
    dw_sheets *sheets = dw_write_document(bytes, length, name, NULL, NULL, NULL, &result);
    free(bytes);
    if (sheets == NULL) return Fail("write", result);
    result = dw_sheets_write(sheets, pdf, DW_FORMAT_PDF);
    /* The counts come from the sheets, so they are read before the sheets are freed; the outcome
       of the write waits in result. */
    printf("%u sheets, %u symbols\n", dw_sheets_count(sheets), dw_sheets_symbols(sheets));
    dw_sheets_free(sheets);
    return result == DW_OK ? 0 : Fail(pdf, result);
}

static int Read(const char *output, int count, char **pages) {
    dw_reader *reader = dw_reader_new();
    for (int k = 0; k < count; ++k) {
        const int32_t added = dw_reader_add_file(reader, pages[k]);
        /* The comma frees the reader first, then returns the value of Fail. */
        if (added != DW_OK) return dw_reader_free(reader), Fail(pages[k], added);
    }
    const int32_t result = dw_reader_read(reader);
    if (result != DW_OK) return dw_reader_free(reader), Fail("read", result);
    uint32_t length = 0;
    /* The bytes are reached through the reader and are not freed here, so the file is written and
       the name printed before dw_reader_free. */
    const uint8_t *bytes = dw_reader_bytes(reader, &length);
    FILE *out = fopen(output, "wb");
    const int written = out != NULL && fwrite(bytes, 1, length, out) == length;
    if (out != NULL) fclose(out);
    printf("%s\n", dw_reader_name(reader));
    dw_reader_free(reader);
    return written ? 0 : 1;
}

int main(int argc, char **argv) {
    if (argc == 2 && strcmp(argv[1], "version") == 0) return printf("%s\n", dw_version()), 0;
    if (argc == 5 && strcmp(argv[1], "write") == 0) return Write(argv[2], argv[3], argv[4]);
    /* The pages start at argv[3]: "read out a.png b.png" has argc 5 and so 2 pages. Asking for at
       least 4 arguments rules out a read with no page. */
    if (argc >= 4 && strcmp(argv[1], "read") == 0) return Read(argv[2], argc - 3, argv + 3);
    fprintf(stderr, "usage: document_consumer version | write FILE NAME SHEETS.pdf | read OUTPUT PAGE...\n");
    return 2;
}
