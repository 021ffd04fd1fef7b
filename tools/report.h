#pragma once
/* What the command tells its user about how a run went: a failure as one line on
 * standard error and, with --json, as one JSON object; and what -q and -v change. */
#include "tools/json.h"

#include <cstdint>
#include <cstdio>
#include <string>

namespace dw::cli {

/* The name diagnostics start with: "dotweave decode". */
void SetCommandName(const std::string &name);
const std::string &CommandName();

/* --json: main sets it from the command line before the command parses it, so that a bad
 * command line is answered in JSON too; the command sets it again once parsed. */
void SetJsonWanted(bool wanted);
bool JsonWanted();

/* Standard output carries the document or the image (-o -): JSON goes to standard error. */
void SetJsonToStandardError(bool toStandardError);
FILE *JsonStream();

/* -q: nothing but failures on standard error. -v: the steps and the summaries too. */
void SetQuiet(bool quiet);
bool Quiet();
void SetVerbose(bool verbose);
bool Verbose();

/* Says "NAME: message" on standard error and keeps the message for the JSON object of the
 * failure; returns `code`. The second form also keeps the library's result. */
int Fail(int code, const std::string &message);
int Fail(int code, int32_t result, const std::string &message);

/* Says "NAME: warning: message" on standard error, unless -q. */
void Warn(const std::string &message);

/* A JSON object on a line of its own where JSON goes; a failure's object printed this way
 * is the only one, so the one at the end is not added. */
void PrintJson(const Json &object);

/* The object that ends a failed run with --json when the command printed none:
 * {"exit":N,"text":...} and "result" when a library result was kept. */
void FinishJson(int code);

} // namespace dw::cli
