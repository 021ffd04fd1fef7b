#pragma once
/* Following a CUPS job to the state it ends in. */
#include "print/cups_connection.h"
#include "print/print_job.h"

#include <string>

namespace dw {

/* Asks the server for the job's state once a second until it is completed, cancelled or
 * aborted, or stands held or stopped (both wait for a person); each state on the way is
 * reported through `report`. */
JobEnd WaitForJob(const CupsConnection &connection, const std::string &printer, int jobId,
                  void (*report)(const std::string &state));

} // namespace dw
