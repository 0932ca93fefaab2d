/*
 * Runs a program as a child through posix_spawn, with standard input from /dev/null and standard
 * output and error written to files in a scratch folder. It then waits for the child and returns
 * its exit status and the bytes of both streams. runCli points this at the built cuprena-cli.
 */
#include "support/run_cli.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <cerrno>

#include <stdexcept>

#include "support/scratch_folder.h"

extern char** environ;

const char* cliPath() {
    return CUPRENA_CLI_PATH;
}

CliRun runCli(const std::vector<std::string>& arguments, const std::string& workingFolder) {
    return runProgram(CUPRENA_CLI_PATH, arguments, {}, workingFolder);
}

CliRun runProgram(const std::string& program, const std::vector<std::string>& arguments,
                  const std::vector<std::string>& environment, const std::string& workingFolder) {
    // Standard output and error go to files, so that neither can fill a pipe
    // and stall the program however much it writes.
    const ScratchFolder streams;
    const std::string outPath = streams.at("stdout");
    const std::string errPath = streams.at("stderr");

    // argv holds pointers into `words`, so `words` must stay unchanged and alive until the spawn.
    std::vector<std::string> words{program};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& word : words) {
        argv.push_back(word.data());
    }
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    if (!workingFolder.empty()) {
        posix_spawn_file_actions_addchdir_np(&actions, workingFolder.c_str());
    }
    // The given variables stand ahead of this process's own in the child's environment.
    std::vector<std::string> variables(environment);
    for (char** variable = environ; *variable; ++variable) {
        variables.emplace_back(*variable);
    }
    std::vector<char*> envp;
    for (std::string& variable : variables) {
        envp.push_back(variable.data());
    }
    envp.push_back(nullptr);
    pid_t child = 0;
    // posix_spawn does not search PATH, so `program` must be a path to the file.
    const int failed = posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (failed != 0) {
        throw std::runtime_error("cannot start " + program);
    }
    int wait = 0;
    pid_t waited = 0;
    // The wait is retried when a signal interrupts it, so the child is not given up for lost.
    do {
        waited = ::waitpid(child, &wait, 0);
    } while (waited < 0 && errno == EINTR);
    if (waited < 0) {
        throw std::runtime_error("lost the child cuprena-cli");
    }

    CliRun run;
    // A killed child reports 128 plus the signal: signal 9 gives 137.
    run.status = WIFEXITED(wait) ? WEXITSTATUS(wait) : 128 + WTERMSIG(wait);
    // Read only after the child ended, so both files hold all it wrote.
    run.out = bytesOf(outPath);
    run.err = bytesOf(errPath);
    return run;
}
