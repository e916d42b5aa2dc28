// Launches a program on the X display and reports how long it took until its first top-level
// window was mapped, and the process's memory at that moment:
//
//   startup_mapwait [--timeout SECONDS] -- PROGRAM [ARGS...]
//
// prints one line "map_ms cpu_ms vmhwm_kB vmrss_kB" and ends the program (SIGTERM, then
// SIGKILL if it lingers). Exit status 0 on a measurement, 1 if the program ended or timed out
// before mapping a window (or we were stopped: the program is ended too), 2 on bad usage or no
// display.
//
// The root window's SubstructureNotify is selected before the program starts, so the
// MapNotify cannot be missed and its arrival time is not rounded to a polling interval.
// Without a window manager (a bare Xvfb) a top-level window is a child of the root.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <string>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Set by SIGTERM/SIGINT/SIGHUP: the program is ended with us rather than left running.
volatile sig_atomic_t g_stop = 0;

void onStop(int)
{
    g_stop = 1;
}

double nowMs()
{
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return double(ts.tv_sec) * 1e3 + double(ts.tv_nsec) / 1e6;
}

// "VmHWM:    12345 kB" -> 12345; -1 if the field is missing.
long statusField(pid_t pid, const char *field)
{
    const std::string path = "/proc/" + std::to_string(pid) + "/status";
    FILE *file = std::fopen(path.c_str(), "r");
    if (!file)
        return -1;
    long value = -1;
    char line[256];
    const std::size_t length = std::strlen(field);
    while (std::fgets(line, sizeof line, file)) {
        if (std::strncmp(line, field, length) == 0 && line[length] == ':') {
            value = std::strtol(line + length + 1, nullptr, 10);
            break;
        }
    }
    std::fclose(file);
    return value;
}

// CPU time of every thread so far, in ms (schedstat counts nanoseconds, unlike the tick-
// rounded utime/stime). -1 if unavailable.
double cpuMs(pid_t pid)
{
    const std::string dir = "/proc/" + std::to_string(pid) + "/task";
    DIR *tasks = opendir(dir.c_str());
    if (!tasks)
        return -1;
    unsigned long long total = 0;
    bool any = false;
    while (dirent *entry = readdir(tasks)) {
        if (entry->d_name[0] == '.')
            continue;
        FILE *file = std::fopen((dir + '/' + entry->d_name + "/schedstat").c_str(), "r");
        if (!file)
            continue;
        unsigned long long ns = 0;
        if (std::fscanf(file, "%llu", &ns) == 1) {
            total += ns;
            any = true;
        }
        std::fclose(file);
    }
    closedir(tasks);
    return any ? double(total) / 1e6 : -1;
}

// The window's _NET_WM_PID, or 0 if it has none (Qt sets it on every top-level window).
unsigned long windowPid(Display *display, Window window)
{
    const Atom atom = XInternAtom(display, "_NET_WM_PID", False);
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char *data = nullptr;
    unsigned long pid = 0;
    if (XGetWindowProperty(display, window, atom, 0, 1, False, XA_CARDINAL, &type, &format, &count, &after,
                           &data) == Success &&
        data) {
        if (type == XA_CARDINAL && format == 32 && count == 1)
            pid = *reinterpret_cast<unsigned long *>(data);
        XFree(data);
    }
    return pid;
}

void endChild(pid_t pid)
{
    kill(pid, SIGTERM);
    for (int i = 0; i < 500; ++i) {
        if (waitpid(pid, nullptr, WNOHANG) == pid)
            return;
        usleep(10000);
    }
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
}

int usage()
{
    std::fprintf(stderr, "usage: startup_mapwait [--timeout SECONDS] -- PROGRAM [ARGS...]\n");
    return 2;
}

} // namespace

int main(int argc, char *argv[])
{
    double timeoutMs = 30000;
    int first = 1;
    while (first < argc && std::strcmp(argv[first], "--") != 0) {
        if (std::strcmp(argv[first], "--timeout") == 0 && first + 1 < argc) {
            timeoutMs = std::atof(argv[first + 1]) * 1000;
            first += 2;
        } else {
            return usage();
        }
    }
    if (first + 1 >= argc)
        return usage();
    char **command = argv + first + 1;

    Display *display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "startup_mapwait: cannot open display '%s'\n", XDisplayName(nullptr));
        return 2;
    }
    const Window root = DefaultRootWindow(display);
    XSelectInput(display, root, SubstructureNotifyMask);
    XSync(display, False);
    // Our X connection is none of the program's business.
    fcntl(ConnectionNumber(display), F_SETFD, FD_CLOEXEC);

    struct sigaction stop = {};
    stop.sa_handler = onStop;
    sigemptyset(&stop.sa_mask);
    for (int signal : {SIGTERM, SIGINT, SIGHUP})
        sigaction(signal, &stop, nullptr);

    const double start = nowMs();
    const pid_t pid = fork();
    if (pid < 0) {
        std::perror("startup_mapwait: fork");
        return 2;
    }
    if (pid == 0) {
        execvp(command[0], command);
        std::fprintf(stderr, "startup_mapwait: cannot run %s: %s\n", command[0], std::strerror(errno));
        _exit(127);
    }

    for (;;) {
        while (XPending(display)) {
            XEvent event;
            XNextEvent(display, &event);
            if (event.type != MapNotify || event.xmap.event != root || event.xmap.override_redirect)
                continue;
            // Measured first, checked after: the check costs a round trip.
            const double mapped = nowMs();
            const double cpu = cpuMs(pid);
            const long hwm = statusField(pid, "VmHWM");
            const long rss = statusField(pid, "VmRSS");
            const unsigned long owner = windowPid(display, event.xmap.window);
            if (owner != 0 && owner != static_cast<unsigned long>(pid))
                continue; // another client's window on a shared display
            endChild(pid);
            std::printf("%.3f %.3f %ld %ld\n", mapped - start, cpu, hwm, rss);
            XCloseDisplay(display);
            return 0;
        }
        if (g_stop) {
            endChild(pid);
            return 1;
        }
        int status = 0;
        if (waitpid(pid, &status, WNOHANG) == pid) {
            std::fprintf(stderr, "startup_mapwait: %s ended (status %d) before mapping a window\n",
                         command[0], status);
            return 1;
        }
        const double left = timeoutMs - (nowMs() - start);
        if (left <= 0) {
            std::fprintf(stderr, "startup_mapwait: %s mapped no window within %.0f s\n", command[0],
                         timeoutMs / 1000);
            endChild(pid);
            return 1;
        }
        // Wake on X traffic, or every 50 ms to notice the program ending early.
        pollfd fd{ConnectionNumber(display), POLLIN, 0};
        poll(&fd, 1, left < 50 ? int(left) + 1 : 50);
    }
}
