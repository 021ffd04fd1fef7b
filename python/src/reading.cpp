/* The reader side of the extension: pages in, a document or its symbols out. */
#include "calls.h"
#include "module.h"

#include <dotweave/document.h>

#include <pybind11/stl.h>

#include <memory>
#include <string>

namespace py = pybind11;

namespace dotweave_python {
namespace {

// Lets the unique_ptr in Reader give the handle back through the library's own function when the
// Python object goes.
struct ReaderFree {
    void operator()(dw_reader *reader) const { dw_reader_free(reader); }
};

/* One dw_reader: the pages added, then one read. A Python object of the layer above owns
 * it and never shares it between threads. */
class Reader {
public:
    // A null handle becomes std::bad_alloc, which pybind11 raises as MemoryError, so the other
    // methods can rely on a reader being there.
    Reader() : reader_(dw_reader_new()) {
        if (!reader_) throw std::bad_alloc();
    }

    /* A C-contiguous 2-D uint8 array of grey (0 black, 255 white). */
    int32_t AddGrey(const py::buffer &pixels, uint32_t dpi) {
        // `info` holds the buffer view until the method returns, which keeps `bytes` valid during
        // the library call.
        const py::buffer_info info = pixels.request();
        if (info.ndim != 2 || info.itemsize != 1 || info.strides[1] != 1)
            throw py::value_error("a grey page is a 2-D array of bytes, rows contiguous");
        const auto *bytes = static_cast<const uint8_t *>(info.ptr);
        // Shape and strides come row first, so the width is shape[1]: an array of 100 rows by 80
        // columns without padding is passed as width 80, height 100, stride 80.
        return dw_reader_add_grey(reader_.get(), bytes, int32_t(info.shape[1]), int32_t(info.shape[0]),
                                  int32_t(info.strides[0]), dpi);
    }

    /* Rows of packed bits, most significant first, 1 white, `stride` bytes apart. */
    int32_t AddMono(const py::bytes &bits, int32_t width, int32_t height, int32_t stride, uint32_t dpi) {
        const std::string_view view(bits);
        // A row takes its bits rounded up to whole bytes: width 10 needs (10 + 7) / 8 = 2 bytes,
        // so with stride 2 and height 3 at least 6 bytes must be there. The signs are tested
        // first, because a negative height would turn into a huge size_t.
        if (width <= 0 || height <= 0 || stride < (width + 7) / 8 || view.size() < size_t(stride) * size_t(height))
            throw py::value_error("the bits do not hold a page of that size");
        return dw_reader_add_mono(reader_.get(), reinterpret_cast<const uint8_t *>(view.data()), width, height,
                                  stride, dpi);
    }

    int32_t AddFile(const std::string &path) {
        // The path is already a C++ string, so no Python object is touched while other Python
        // threads run.
        py::gil_scoped_release released;
        return dw_reader_add_file(reader_.get(), path.c_str());
    }

    int32_t Read(const py::object &password, const py::object &progress) {
        CallState state;
        state.password = password;
        state.progress = progress;
        // Both callbacks receive the address of this local `state`; it outlasts the read because
        // RunCancellable returns only after joining the worker.
        dw_reader_set_password(reader_.get(), Password, &state);
        dw_reader_set_progress(reader_.get(), Progress, &state);
        // An exception from a callable or a signal handler leaves from here, so the result code
        // below is returned only when none was kept.
        const int32_t result = RunCancellable(&state, [&] { return dw_reader_read(reader_.get()); });
        return state.cancel ? int32_t{DW_ERR_CANCELLED} : result;
    }

    int32_t ReadSymbols(const py::object &progress) {
        CallState state;
        // A default py::object is a null handle, which is_none() does not recognise as None, so
        // the field is set explicitly.
        state.password = py::none();
        state.progress = progress;
        dw_reader_set_progress(reader_.get(), Progress, &state);
        const int32_t result = RunCancellable(&state, [&] { return dw_reader_read_symbols(reader_.get()); });
        return state.cancel ? int32_t{DW_ERR_CANCELLED} : result;
    }

    // Handed over as bytes, which leaves the decoding to the caller.
    py::bytes Name() const { return py::bytes(dw_reader_name(reader_.get())); }

    py::bytes Data() const {
        uint32_t length = 0;
        const uint8_t *bytes = dw_reader_bytes(reader_.get(), &length);
        // The explicit length keeps zero bytes inside the document, and py::bytes makes a copy
        // that no longer depends on the reader.
        return py::bytes(reinterpret_cast<const char *>(bytes), length);
    }

    uint32_t Parts() const { return dw_reader_parts(reader_.get()); }

    /* (count of parts, the missing part numbers) after a read that found parts missing. */
    py::tuple Missing() const {
        uint32_t count = 0;
        // Asked twice: the first call, with no room, tells how many numbers there are, and the
        // second fills a vector of that size. If parts 2 and 4 of 5 are missing, n is 2 and the
        // answer is (5, [2, 4]).
        const uint32_t n = dw_reader_missing(reader_.get(), &count, nullptr, 0);
        std::vector<uint32_t> parts(n);
        dw_reader_missing(reader_.get(), &count, parts.data(), n);
        return py::make_tuple(count, py::cast(parts));
    }

    /* Each symbol read: (page, corners as four (x, y), chars per line, part, parts, payload). */
    py::list Symbols() const {
        py::list out;
        for (uint32_t k = 0; k < dw_reader_symbol_count(reader_.get()); ++k) {
            dw_symbol s;
            // A symbol that the library does not hand out is left out, so the list can be shorter
            // than the symbol count.
            if (dw_reader_symbol(reader_.get(), k, &s) != DW_OK) continue;
            py::list corners;
            // The corners lie flat as x, y pairs: corner 1 is read from elements 2 and 3.
            for (int c = 0; c < 4; ++c) corners.append(py::make_tuple(s.corners[2 * c], s.corners[2 * c + 1]));
            out.append(py::make_tuple(s.page, py::tuple(corners), s.chars_per_line, s.part, s.parts,
                                      py::bytes(reinterpret_cast<const char *>(s.payload), s.length)));
        }
        return out;
    }

private:
    std::unique_ptr<dw_reader, ReaderFree> reader_;
};

/* (result, errno) of writing the bytes as the file `name` inside the folder. */
py::tuple SaveDocument(const std::string &folder, const py::bytes &name, const py::bytes &data, bool overwrite) {
    const std::string file(name);
    // A view into the Python object, not a copy. The caller's reference keeps `data` alive and
    // bytes objects do not change, so it can be read below without the GIL.
    const std::string_view bytes(data);
    int32_t error = 0;
    int32_t result;
    {
        py::gil_scoped_release released;
        result = dw_save_document(folder.c_str(), file.c_str(), reinterpret_cast<const uint8_t *>(bytes.data()),
                                  uint32_t(bytes.size()), overwrite ? 1 : 0, &error);
    }
    return py::make_tuple(result, error);
}

} // namespace

// The py::arg names are part of the interface: renaming one breaks Python callers that pass it by
// keyword.
void BindReading(py::module_ &m) {
    m.def("save_document", &SaveDocument, py::arg("folder"), py::arg("name"), py::arg("data"), py::arg("overwrite"),
          "The library's safe writer: (result, errno).");
    py::class_<Reader>(m, "Reader", "A libdotweave reader: pages added, then one read (the layer above owns it).")
        .def(py::init<>())
        .def("add_grey", &Reader::AddGrey, py::arg("pixels"), py::arg("dpi"))
        .def("add_mono", &Reader::AddMono, py::arg("bits"), py::arg("width"), py::arg("height"), py::arg("stride"),
             py::arg("dpi"))
        .def("add_file", &Reader::AddFile, py::arg("path"))
        .def("read", &Reader::Read, py::arg("password"), py::arg("progress"))
        .def("read_symbols", &Reader::ReadSymbols, py::arg("progress"))
        .def("name", &Reader::Name)
        .def("data", &Reader::Data)
        .def("parts", [](const Reader &r) { return r.Parts(); })
        .def("missing", &Reader::Missing)
        .def("symbols", &Reader::Symbols);
}

} // namespace dotweave_python
