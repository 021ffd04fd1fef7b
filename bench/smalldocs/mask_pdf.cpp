/*
 * Writes a complete PDF by hand. The picture is packed into mask bits, a short content stream
 * scales and places it, and five objects are joined into one string whose byte offsets feed the
 * cross-reference table. The offsets are positions in that string, so it must reach the disk
 * unchanged.
 */
#include "bench/smalldocs/mask_pdf.h"

#include <cstdio>
#include <fstream>

namespace smalldocs {

namespace {

/* Rows of packed bits, most significant first; a 0 sample is painted (the mask's default decode). */
std::string PackedRows(const MaskPicture &p) {
    // Each row starts on a byte boundary: 21 pixels take 3 bytes.
    const size_t rowBytes = (size_t(p.width) + 7) / 8;
    // Starting from all ones leaves everything unpainted, the padding bits at the row ends
    // included. Dark pixels then clear their bit: x = 10 clears 0x20 in the row's second byte.
    std::string bits(rowBytes * size_t(p.height), char(0xFF));
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x)
            if (p.dark[size_t(y) * size_t(p.width) + size_t(x)])
                bits[size_t(y) * rowBytes + size_t(x) / 8] &= char(~(0x80u >> (x % 8)));
    return bits;
}

// Fixed notation, because PDF numbers have no exponent form.
std::string Number(double v) {
    char text[32];
    std::snprintf(text, sizeof text, "%.4f", v);
    return text;
}

} // namespace

bool WriteMaskPdf(const std::string &file, const MaskPicture &picture, const Placement &where) {
    const std::string bits = PackedRows(picture);
    /* the picture's unit square mapped onto the placement, y counted from the page's foot */
    const std::string content = "q 0 g " + Number(where.widthPt) + " 0 0 " + Number(where.heightPt) + " " +
                                Number(where.leftPt) + " " + Number(kA4Points[1] - where.topPt - where.heightPt) +
                                " cm /Im0 Do Q\n";
    // An object's number is its position here plus one, and the references such as "5 0 R" rely on
    // it, so reordering the entries means renumbering them.
    const std::string objects[] = {
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 " + Number(kA4Points[0]) + " " + Number(kA4Points[1]) +
            "] /Resources << /XObject << /Im0 5 0 R >> >> /Contents 4 0 R >>",
        "<< /Length " + std::to_string(content.size()) + " >>\nstream\n" + content + "endstream",
        "<< /Type /XObject /Subtype /Image /ImageMask true /Interpolate false /BitsPerComponent 1 /Width " +
            std::to_string(picture.width) + " /Height " + std::to_string(picture.height) + " /Length " +
            std::to_string(bits.size()) + " >>\nstream\n" + bits + "\nendstream",
    };
    std::string pdf = "%PDF-1.4\n";
    std::vector<size_t> offsets;
    for (size_t i = 0; i < std::size(objects); ++i) {
        // The offset must point at the object's number, so it is taken before the object is
        // appended.
        offsets.push_back(pdf.size());
        pdf += std::to_string(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
    }
    const size_t xref = pdf.size();
    // The count is one higher than the number of objects because entry 0, the head of the free
    // list, comes first.
    pdf += "xref\n0 " + std::to_string(offsets.size() + 1) + "\n0000000000 65535 f \n";
    for (size_t o : offsets) {
        char entry[24];
        // An entry must be exactly 20 bytes, its two-character line end included, because readers
        // find entries by multiplication; hence the space before the newline.
        std::snprintf(entry, sizeof entry, "%010zu 00000 n \n", o);
        pdf += entry;
    }
    pdf += "trailer\n<< /Size " + std::to_string(offsets.size() + 1) + " /Root 1 0 R >>\nstartxref\n" +
           std::to_string(xref) + "\n%%EOF\n";
    // Binary mode prevents newline translation, which would shift the offsets.
    std::ofstream out(file, std::ios::binary);
    out.write(pdf.data(), std::streamsize(pdf.size()));
    return bool(out);
}

} // namespace smalldocs
