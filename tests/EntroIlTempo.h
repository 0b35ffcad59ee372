#pragma once
// Runs a piece of a test in a forked child with a time limit, for what could otherwise wait for
// ever (a pipe opened as a file): the child's exit code, or -1 when it did not end in time (it
// is then killed). The child never returns into the test.

#include <chrono>
#include <csignal>
#include <functional>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

inline int EntroIlTempo(const std::function<int()>& azione, std::chrono::milliseconds limite) {
    const pid_t figlio = ::fork();
    if (figlio == 0) {
        int esito = 99;
        try {
            esito = azione();
        } catch (...) {
            esito = 98;
        }
        ::_exit(esito);
    }
    const auto fine = std::chrono::steady_clock::now() + limite;
    int stato = 0;
    while (::waitpid(figlio, &stato, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > fine) {
            ::kill(figlio, SIGKILL);
            ::waitpid(figlio, &stato, 0);
            return -1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return WIFEXITED(stato) ? WEXITSTATUS(stato) : -2;
}
