// Captures what the process writes to fd 1 (stdout): on a pseudo-terminal in raw mode, so the test
// sees exactly the bytes a terminal would receive, or in a file, as when output is redirected.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <thread>

class ConsoleCapture {
public:
    enum class Mode { kTerminal, kRedirected };

    explicit ConsoleCapture(Mode mode, int columns = 100, int rows = 30) {
        fflush(stdout);
        saved = dup(1);
        if (mode == Mode::kTerminal) {
            winsize size{};
            size.ws_col = static_cast<unsigned short>(columns);
            size.ws_row = static_cast<unsigned short>(rows);
            openpty(&master, &slave, nullptr, nullptr, &size);
            termios raw{};
            tcgetattr(slave, &raw);
            cfmakeraw(&raw);
            tcsetattr(slave, TCSANOW, &raw);
            dup2(slave, 1);
            // The terminal buffer is small: drain it while the test writes.
            reader = std::thread([this] { Drain(); });
        } else {
            file = tmpfile();
            dup2(fileno(file), 1);
        }
    }

    ~ConsoleCapture() { Finish(); }

    // Ends the capture (stdout is restored) and returns everything written.
    std::string Finish() {
        if (saved < 0) return bytes;
        fflush(stdout);
        dup2(saved, 1);
        close(saved);
        saved = -1;
        if (file != nullptr) {
            rewind(file);
            char chunk[4096];
            size_t n;
            while ((n = fread(chunk, 1, sizeof chunk, file)) > 0) bytes.append(chunk, n);
            fclose(file);
            file = nullptr;
        } else {
            close(slave);  // the reader sees the end once the buffer is empty
            reader.join();
            close(master);
        }
        return bytes;
    }

private:
    void Drain() {
        char chunk[4096];
        for (;;) {
            ssize_t n = read(master, chunk, sizeof chunk);
            if (n <= 0) return;
            bytes.append(chunk, static_cast<size_t>(n));
        }
    }

    int saved = -1;
    int master = -1;
    int slave = -1;
    FILE* file = nullptr;
    std::thread reader;
    std::string bytes;
};
