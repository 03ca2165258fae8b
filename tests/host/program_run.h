#pragma once
// Runs the built desktop program as a person would (no shell), with an
// environment of the test's choosing, and keeps its exit status and output.
#include <string>
#include <vector>

struct ProgramRun {
    int status = -1;  // the exit code, or 128 + the signal
    std::string out, err;
};

// The program of this build ($BW_BINARY_DIR/host/brimwhisk).
std::string brimwhiskProgram();

// This process's environment as NAME=value lines, without the variables
// named in `unset`.
std::vector<std::string> environmentWithout(const std::vector<std::string>& unset);

// Runs `program` with `args` and `environment`; its output goes through
// files in `scratchDir`.
ProgramRun runProgram(const std::string& program, const std::vector<std::string>& args,
                      const std::vector<std::string>& environment, const std::string& scratchDir);
