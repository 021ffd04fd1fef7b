/* The writer side of the extension: a document onto sheets, the sheets as bitmaps and files. */
#include "calls.h"
#include "module.h"

#include <dotweave/document.h>

#include <pybind11/stl.h>

#include <memory>
#include <optional>
#include <string>
#include <tuple>

namespace py = pybind11;

namespace dotweave_python {
namespace {

// This deleter and the two below tie each handle to the library function that frees it. A
// unique_ptr does not call its deleter for null, so a call that produced nothing needs no extra
// test.
struct OptionsFree {
    void operator()(dw_write_options *options) const { dw_write_options_free(options); }
};
struct SheetsFree {
    void operator()(dw_sheets *sheets) const { dw_sheets_free(sheets); }
};
struct BitmapFree {
    void operator()(MonoBitmap *bitmap) const { dw_bitmap_free(bitmap); }
};

using Options = std::unique_ptr<dw_write_options, OptionsFree>;

/* The options as the layer above gives them (None: the library's default). Each setter's
 * refusal is answered as its result. */
struct WriteRequest {
    // Kept as a plain number so that Python can assign an int; Apply casts it to the library's
    // enum.
    int32_t paper = DW_PAPER_A4;
    std::optional<std::tuple<uint16_t, uint16_t>> margins;
    std::optional<std::tuple<uint16_t, uint16_t, uint16_t>> resolutions;  /* print x, print y, scan */
    std::optional<std::tuple<uint16_t, uint16_t, uint16_t, bool>> symbol; /* width, height, chars, compact */
    std::optional<uint32_t> ecc;
    // Not optional, unlike its neighbours: this and the paper are passed to the library on every
    // call.
    bool compress = true;
    std::optional<py::bytes> password;
};

// Each setter runs only while `r` is still DW_OK, so the first refusal skips the rest and is the
// code returned. The options may then be partly set; WriteDocument drops them without using them.
int32_t Apply(const WriteRequest &request, dw_write_options *options) {
    int32_t r = dw_write_options_set_paper(options, dw_paper(request.paper));
    if (r == DW_OK && request.margins)
        r = dw_write_options_set_margins(options, std::get<0>(*request.margins), std::get<1>(*request.margins));
    if (r == DW_OK && request.resolutions) {
        const auto &[x, y, scan] = *request.resolutions;
        r = dw_write_options_set_resolutions(options, x, y, scan);
    }
    if (r == DW_OK && request.symbol) {
        const auto &[width, height, chars, compact] = *request.symbol;
        r = dw_write_options_set_symbol(options, width, height, chars, compact ? 1 : 0);
    }
    if (r == DW_OK && request.ecc) r = dw_write_options_set_error_correction(options, *request.ecc);
    if (r == DW_OK) r = dw_write_options_set_compression(options, request.compress ? 1 : 0);
    if (r == DW_OK && request.password) {
        // A view into the request's bytes object; the size goes along with it, so the setter need
        // not look for a terminator.
        const std::string_view secret(*request.password);
        r = dw_write_options_set_password(options, secret.data(), uint32_t(secret.size()));
    }
    return r;
}

/* The sheets of one document (dw_sheets). */
class Sheets {
public:
    // Takes ownership: the handle is freed with this object, so the caller must not free it or
    // wrap it twice.
    explicit Sheets(dw_sheets *sheets) : sheets_(sheets) {}

    uint32_t Count() const { return dw_sheets_count(sheets_.get()); }
    uint32_t Symbols() const { return dw_sheets_symbols(sheets_.get()); }

    /* Sheet k as (width, height, bytes per row, rows of packed bits, 1 white). */
    py::tuple Bitmap(uint32_t index) const {
        MonoBitmap *raw = nullptr;
        int32_t r;
        {
            py::gil_scoped_release released;
            r = dw_sheets_bitmap(sheets_.get(), index, &raw);
        }
        // Wrapped before the result is tested, so whatever the library handed out is freed on both
        // ways out.
        const std::unique_ptr<MonoBitmap, BitmapFree> bitmap(raw);
        if (r != DW_OK) return py::make_tuple(r, py::none());
        // Widened before multiplying, so the product is not computed in a narrower type: 620 bytes
        // a line and 7016 lines give 4349920 bytes. The copy in py::bytes lets the bitmap go when
        // the method returns.
        const size_t size = size_t(bitmap->bytesPerLine) * size_t(bitmap->height);
        return py::make_tuple(r, py::make_tuple(bitmap->width, bitmap->height, bitmap->bytesPerLine,
                                                py::bytes(reinterpret_cast<const char *>(bitmap->bits), size)));
    }

    int32_t Write(const std::string &path, int32_t format) const {
        // Other Python threads can run while the file is written; the path is a C++ string and
        // needs no GIL.
        py::gil_scoped_release released;
        return dw_sheets_write(sheets_.get(), path.c_str(), dw_format(format));
    }

private:
    // Makes Sheets movable but not copyable, so two objects cannot free the same handle.
    std::unique_ptr<dw_sheets, SheetsFree> sheets_;
};

/* (result, Sheets or None). Drawing runs with the GIL released; Ctrl-C cancels it. */
py::tuple WriteDocument(const py::bytes &data, const std::string &name, const WriteRequest &request,
                        const py::object &progress) {
    const Options options(dw_write_options_new());
    if (!options) throw std::bad_alloc();
    // A refused option ends here with the setter's code, before a worker thread is started or
    // anything is drawn.
    if (const int32_t r = Apply(request, options.get()); r != DW_OK) return py::make_tuple(r, py::none());
    // The worker reads the document through this view without the GIL; the `data` argument keeps
    // the memory alive until the call is over.
    const std::string_view bytes(data);
    CallState state;
    state.password = py::none();
    state.progress = progress;
    int32_t result = DW_OK;
    dw_sheets *sheets = nullptr;
    // The worker writes `sheets` and `result` by reference, and they are read only after
    // RunCancellable has joined it. Its return value is the same `result`, so it is not used. A
    // kept exception is thrown from here instead of reaching the tuples below.
    RunCancellable(&state, [&] {
        sheets = dw_write_document(reinterpret_cast<const uint8_t *>(bytes.data()), uint32_t(bytes.size()),
                                   name.c_str(), options.get(), Progress, &state, &result);
        return result;
    });
    if (sheets == nullptr) return py::make_tuple(result, py::none());
    // The temporary is moved into a new Python object, which from then on owns the handle; this
    // works only because BindWriting registers the class.
    return py::make_tuple(result, Sheets(sheets));
}

} // namespace

// The converters in pybind11/stl.h map None to an empty optional and a Python tuple to std::tuple,
// so without that include these fields could not be assigned from Python.
void BindWriting(py::module_ &m) {
    py::class_<WriteRequest>(m, "WriteRequest", "The options of write_document; None leaves the library's default.")
        .def(py::init<>())
        .def_readwrite("paper", &WriteRequest::paper)
        .def_readwrite("margins", &WriteRequest::margins)
        .def_readwrite("resolutions", &WriteRequest::resolutions)
        .def_readwrite("symbol", &WriteRequest::symbol)
        .def_readwrite("ecc", &WriteRequest::ecc)
        .def_readwrite("compress", &WriteRequest::compress)
        .def_readwrite("password", &WriteRequest::password);
    // Has no init, so Python cannot construct one and gets it only from write_document.
    py::class_<Sheets>(m, "Sheets", "The sheets of one document (libdotweave's dw_sheets).")
        .def("count", &Sheets::Count)
        .def("symbols", &Sheets::Symbols)
        .def("bitmap", &Sheets::Bitmap, py::arg("index"))
        .def("write", &Sheets::Write, py::arg("path"), py::arg("format"));
    m.def("write_document", &WriteDocument, py::arg("data"), py::arg("name"), py::arg("request"), py::arg("progress"),
          "A document onto sheets: (result, Sheets or None).");
}

} // namespace dotweave_python
