/*
 * Starts a program with posix_spawn, waits for it to end and returns its status with what it
 * wrote. Output is redirected to files, which are read back after the wait, so a child that writes
 * a lot cannot block on a full pipe.
 */
#include "program_run.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

// POSIX leaves declaring this variable to the program that uses it.
extern char** environ;

namespace {

// A file that cannot be opened gives an empty string.
std::string slurp(const std::string& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The pointers borrow from `strings`, which must outlive them unchanged; the closing null marks
// the end for posix_spawn.
std::vector<char*> pointers(std::vector<std::string>& strings) {
    std::vector<char*> list;
    for (auto& s : strings) list.push_back(s.data());
    list.push_back(nullptr);
    return list;
}

}  // namespace

std::string brimwhiskProgram() {
    // The variable, when set, wins over the path compiled in.
    const char* binaryDir = std::getenv("BW_BINARY_DIR");
    return std::string(binaryDir ? binaryDir : BW_BINARY_DIR) + "/host/brimwhisk";
}

std::vector<std::string> environmentWithout(const std::vector<std::string>& unset) {
    std::vector<std::string> environment;
    for (char** e = environ; *e; ++e) {
        const std::string entry = *e;
        bool keep = true;
        // Matching the "=" too keeps HOMEPAGE when HOME is unset.
        for (const std::string& name : unset) keep = keep && entry.rfind(name + "=", 0) != 0;
        if (keep) environment.push_back(entry);
    }
    return environment;
}

ProgramRun runProgram(const std::string& program, const std::vector<std::string>& args,
                      const std::vector<std::string>& environment, const std::string& scratchDir) {
    std::vector<std::string> argStrings = args;
    argStrings.insert(argStrings.begin(), program);
    std::vector<std::string> envStrings = environment;
    std::vector<char*> argv = pointers(argStrings), envp = pointers(envStrings);
    const std::string outFile = scratchDir + "/out.txt", errFile = scratchDir + "/err.txt";
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, 1, outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&files, 2, errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ProgramRun result;
    pid_t pid = 0;
    // A failed spawn leaves the status at -1.
    if (posix_spawn(&pid, program.c_str(), &files, nullptr, argv.data(), envp.data()) == 0) {
        int status = 0;
        ::waitpid(pid, &status, 0);
        // A child killed by signal 9 gives 137.
        result.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    posix_spawn_file_actions_destroy(&files);
    result.out = slurp(outFile);
    result.err = slurp(errFile);
    return result;
}
