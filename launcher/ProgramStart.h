#pragma once
// Starting the programs the launcher hands over to: directly, with their arguments as given
// (never through a shell, so no character of a name or argument is interpreted).
#include <string>
#include <vector>

#include "launcher/SentoloHost.h"

// Starts `program` with `arguments`, its input and outputs on /dev/null (it shows nothing of
// its own), without waiting for it; a helper thread collects it when it ends. Fails with the
// reason when it cannot be started.
StepResult StartDetached(const std::string& program, const std::vector<std::string>& arguments);

// Runs `program` with `arguments` to its end, with no input. What it writes is passed on to
// the launcher's own outputs as it comes. Done when it exits with 0, with its last line of
// standard output as the detail; otherwise failed with the reason: that it could not be
// started, or how it ended followed by the last lines of its error output.
StepResult RunToEnd(const std::string& program, const std::vector<std::string>& arguments);
