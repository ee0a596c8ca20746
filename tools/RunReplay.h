#pragma once

#include <string>
#include <vector>

namespace driftplot {

// `driftplot replay RUN [--fps N]`: RUN (a run file's path, or a link's run value) replayed to
// its end at N frames per second (0 for the display's, which replays a display-rate file's own
// steps; by default the run's own rate), as the run file the page saves for that replay. Returns
// the exit status: 0 with the file in `output`, or 2 with one line in `error`.
int replayCommand(const std::vector<std::string>& arguments, std::string& output, std::string& error);

}  // namespace driftplot
