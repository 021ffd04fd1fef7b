/*
 * Each function adds one side's functions and classes to the module.
 */
#pragma once
#include <pybind11/pybind11.h>

namespace dotweave_python {

void BindReading(pybind11::module_ &m);
void BindWriting(pybind11::module_ &m);

} // namespace dotweave_python
