/* dotweave._dotweave: libdotweave's C interface as the package dotweave uses it. Every
 * call answers the library's result codes; the package turns them into exceptions. */
#include "module.h"

#include <dotweave/document.h>

namespace py = pybind11;

PYBIND11_MODULE(_dotweave, m) {
    m.doc() = "libdotweave's C interface for the package dotweave; use the package.";
    m.def(
        "version", [] { return std::string(dw_version()); }, "libdotweave's version.");
    m.def(
        "result_text", [](int32_t code) { return std::string(dw_result_text(code)); }, py::arg("code"),
        "What a result code means, from the library's table.");
    m.attr("OK") = int32_t{DW_OK};
    m.attr("MAX_PAYLOAD") = uint32_t{DW_MAX_PAYLOAD};
    m.attr("MAX_PASSWORD") = uint32_t{DW_MAX_PASSWORD};
    dotweave_python::BindReading(m);
    dotweave_python::BindWriting(m);
}
