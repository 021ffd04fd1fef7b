/* PDF files made by hand that cost a renderer far more than their size: forms drawing
 * forms, and a content stream that inflates to a gigabyte of zeros. */
#ifndef DW_TESTS_HOSTILE_PDF_H
#define DW_TESTS_HOSTILE_PDF_H

#include <cstdint>
#include <string>
#include <vector>

namespace dw::test {

/* One page per entry: its MediaBox width and height in points, its content stream, the
 * stream's extra dictionary entries (e.g. "/Filter /FlateDecode"), and its resources. */
struct PdfPage {
    double width = 612, height = 792;
    std::string content;
    std::string contentEntries;
    std::string resources;
};

/* The pages, and objects they refer to: the kth of `objects` is object kFirstObject + k,
 * whatever the pages. */
struct PdfFile {
    std::vector<PdfPage> pages;
    std::vector<std::string> objects; /* whole object bodies */
};
inline constexpr int kFirstObject = 3; /* after the catalogue and the page tree */

/* The file's bytes, with a correct cross-reference table: the catalogue, the page tree,
 * `objects`, then each page and its content. */
std::vector<uint8_t> PdfBytes(const PdfFile &file);

/* A stream object's body. */
std::string StreamObject(const std::string &entries, const std::string &data);

/* A page whose form draws a form `fanOut` times, `levels` deep: fanOut^levels fills. */
PdfFile NestedForms(int levels, int fanOut);
/* A page whose content is `bytes` zero bytes, deflated (about 1 MB for 1 GiB). */
PdfFile ZeroStream(uint64_t bytes);

} // namespace dw::test

#endif
