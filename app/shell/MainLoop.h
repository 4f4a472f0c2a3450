#pragma once
// The program's main loop over the application callbacks; returns the exit
// status (0 after Success, 1 after Failure).
namespace qz {

int runApp(int argc, char* argv[]);

}  // namespace qz
