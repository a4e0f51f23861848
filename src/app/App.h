#pragma once

namespace tv {

// Parses the command line, then runs the game in a window or headless. Returns the exit code.
int runApp(int argc, char** argv);

}  // namespace tv
