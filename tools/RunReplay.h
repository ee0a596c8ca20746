#pragma once

#include <string>
#include <vector>

namespace driftplot {

// `driftplot replay RUN [--fps N] [--k K] [--b B]`: RUN (a run file's path, or a link's run
// value) replayed to its end at N frames per second (0 for the display's, which replays a
// display-rate file's own steps; by default the run's own rate) on the spring K, B (by default
// the file's, or the program's own for a link), as the run file the page saves for that replay.
// Returns the exit status: 0 with the file in `output`, or 2 with one line in `error` (a K or B
// out of range among them).
int replayCommand(const std::vector<std::string>& arguments, std::string& output, std::string& error);

}  // namespace driftplot
