#pragma once
/* The subcommands of dotweave; each takes its own argv (argv[0] is the subcommand). */

namespace dw::cli {

int RunEncode(int argc, char **argv);
int RunInfo(int argc, char **argv);
int RunPrint(int argc, char **argv);
int RunDecode(int argc, char **argv);
int RunCalibrate(int argc, char **argv);
int RunAssemble(int argc, char **argv);

} // namespace dw::cli
