// Runs one test of this executable in a child process (a fresh process: signal handlers,
// environment and exit codes of its own). The child body checks IsChildRole() and does nothing in
// the normal run.
#pragma once

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

extern char** environ;

namespace CorvTest {

struct ChildResult {
    int exitCode = -1;   // -1: did not exit normally
    std::string output;  // stdout and stderr together
};

inline bool IsChildRole(const char* role) {
    const char* value = getenv("CORV_TEST_CHILD_ROLE");
    return value && std::string(value) == role;
}

// Runs the test `filter` of this executable with CORV_TEST_CHILD_ROLE=role and extra variables.
inline ChildResult RunChild(const std::string& filter, const std::string& role,
                            const std::vector<std::string>& extraEnvironment = {}) {
    ChildResult result;
    int pipeFds[2];
    if (pipe(pipeFds) != 0) return result;
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) env.emplace_back(*e);
    env.push_back("CORV_TEST_CHILD_ROLE=" + role);
    for (auto& e : extraEnvironment) env.push_back(e);
    std::vector<char*> envp;
    for (auto& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    std::string exe = "/proc/self/exe";
    std::string filterArg = "--gtest_filter=" + filter;
    char* argv[] = {exe.data(), filterArg.data(), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 1);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 2);
    posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
    pid_t pid;
    int rc = posix_spawn(&pid, exe.c_str(), &actions, nullptr, argv, envp.data());
    posix_spawn_file_actions_destroy(&actions);
    close(pipeFds[1]);
    if (rc != 0) {
        close(pipeFds[0]);
        return result;
    }
    char buffer[4096];
    ssize_t n;
    while ((n = read(pipeFds[0], buffer, sizeof(buffer))) > 0)
        result.output.append(buffer, static_cast<size_t>(n));
    close(pipeFds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    if (WIFEXITED(status)) result.exitCode = WEXITSTATUS(status);
    return result;
}

}  // namespace CorvTest
