/*
 * Builds PDF files in memory that cost far more to draw or unpack than their size suggests: forms
 * that draw forms many times over, and a short stream that inflates to a long run of zeros. The
 * builders fill a PdfFile with objects and pages, and PdfBytes numbers these and adds the catalog,
 * page tree, cross-reference table and trailer. References between objects are worked out from
 * kFirstObject, so it has to match the order in which PdfBytes lays them out.
 */
#include "hostile_pdf.h"

#include <algorithm>
#include <cstdio>
#include <stdexcept>
#include <zlib.h>

namespace dw::test {

// The length covers the data as given, already packed if entries name a filter, and not the line
// break before endstream.
std::string StreamObject(const std::string &entries, const std::string &data) {
    return "<< /Length " + std::to_string(data.size()) + " " + entries + " >>\nstream\n" + data + "\nendstream";
}

std::vector<uint8_t> PdfBytes(const PdfFile &file) {
    // Objects 1 and 2 come first, so file.objects start at number 3. The page tree stays empty
    // until the page numbers are known.
    std::vector<std::string> bodies = {"<< /Type /Catalog /Pages 2 0 R >>", ""};
    bodies.insert(bodies.end(), file.objects.begin(), file.objects.end());
    std::string kids;
    for (size_t k = 0; k < file.pages.size(); ++k) {
        const PdfPage &p = file.pages[k];
        // Each page takes two numbers, itself and its content: after one extra object the pages
        // are 4 and 6, their contents 5 and 7.
        const int page = kFirstObject + int(file.objects.size()) + 2 * int(k);
        kids += std::to_string(page) + " 0 R ";
        char box[96];
        std::snprintf(box, sizeof box, "[0 0 %g %g]", p.width, p.height);
        bodies.push_back("<< /Type /Page /Parent 2 0 R /MediaBox " + std::string(box) + " /Resources << " +
                         p.resources + " >> /Contents " + std::to_string(page + 1) + " 0 R >>");
        bodies.push_back(StreamObject(p.contentEntries, p.content));
    }
    bodies[1] = "<< /Type /Pages /Kids [" + kids + "] /Count " + std::to_string(file.pages.size()) + " >>";
    std::string out = "%PDF-1.4\n";
    std::vector<size_t> offsets;
    for (size_t k = 0; k < bodies.size(); ++k) {
        offsets.push_back(out.size());
        out += std::to_string(k + 1) + " 0 obj\n" + bodies[k] + "\nendobj\n";
    }
    const size_t xref = out.size();
    out += "xref\n0 " + std::to_string(bodies.size() + 1) + "\n0000000000 65535 f \n";
    for (size_t offset : offsets) {
        char entry[24];
        // A cross-reference entry is exactly 20 bytes, hence the padded numbers and the space
        // before the line break.
        std::snprintf(entry, sizeof entry, "%010zu 00000 n \n", offset);
        out += entry;
    }
    out += "trailer\n<< /Size " + std::to_string(bodies.size() + 1) + " /Root 1 0 R >>\nstartxref\n" +
           std::to_string(xref) + "\n%%EOF\n";
    return {out.begin(), out.end()};
}

// Each level draws the next fanOut times, so the innermost rectangle is filled fanOut^(levels - 1)
// times: 4 levels of 10 make 1000 fills from 4 objects. Levels must be at least 1, or /F has no
// form to name.
PdfFile NestedForms(int levels, int fanOut) {
    PdfFile file;
    file.pages.resize(1);
    const int first = kFirstObject;
    file.pages[0].content = "/F Do";
    file.pages[0].resources = "/XObject << /F " + std::to_string(first) + " 0 R >>";
    // The outermost form is stored first, so the next one in is always object self + 1.
    for (int level = levels; level >= 1; --level) {
        const int self = first + (levels - level);
        std::string body, resources;
        if (level > 1) {
            for (int k = 0; k < fanOut; ++k) body += "/G Do ";
            resources = "/Resources << /XObject << /G " + std::to_string(self + 1) + " 0 R >> >>";
        } else {
            body = "0 0 1 1 re f";
        }
        file.objects.push_back(StreamObject("/Type /XObject /Subtype /Form /BBox [0 0 612 792] " + resources, body));
    }
    return file;
}

PdfFile ZeroStream(uint64_t bytes) {
    z_stream z{};
    if (deflateInit(&z, 9) != Z_OK) throw std::runtime_error("zlib");
    // One block of 1 MiB is fed again and again, so the unpacked size never has to fit in memory.
    static const std::vector<uint8_t> zeros(1 << 20);
    std::string packed;
    std::vector<uint8_t> out(1 << 16);
    for (uint64_t left = bytes;;) {
        const uInt n = uInt(std::min<uint64_t>(left, zeros.size()));
        z.next_in = const_cast<Bytef *>(zeros.data());
        z.avail_in = n;
        left -= n;
        const int flush = left == 0 ? Z_FINISH : Z_NO_FLUSH;
        int r;
        do {
            z.next_out = out.data();
            z.avail_out = uInt(out.size());
            // A completely filled output buffer may mean more is waiting, so deflate is called
            // again until it leaves room.
            r = deflate(&z, flush);
            packed.append(reinterpret_cast<const char *>(out.data()), out.size() - z.avail_out);
        } while (z.avail_out == 0);
        if (r == Z_STREAM_END) break;
    }
    deflateEnd(&z);
    PdfFile file;
    file.pages.push_back({612, 792, packed, "/Filter /FlateDecode", ""});
    return file;
}

} // namespace dw::test
