// Measures from outside how long a program takes from fork/exec until its top-level window is
// mapped on the X display in DISPLAY, and its peak memory until then; compares it with yardsticks
// of the same toolkit (a bare window, the same window without our form library).
//
//   startup_bench [--runs N] PROGRAM YARDSTICK...
//
// Each run forks and execs the program, waits for the MapNotify of a top-level window whose
// _NET_WM_PID is the child's (the root window's SubstructureNotify; with no window manager on the
// display, top-levels are the root's own children), kills the child and reads its ru_maxrss and
// CPU time from wait4. The CPU time (user and system, to the kill right after the map) leaves out
// the waits for a processor that other work on the machine causes. The programs take turns, after
// one unmeasured warm-up run each.

#include <xcb/xcb.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
constexpr auto kMapTimeout = std::chrono::seconds(20);

struct Sample {
    double milliseconds;
    double cpuMilliseconds;
    double peakMiB;
};

[[noreturn]] void Fail(const std::string& why) {
    std::fprintf(stderr, "startup_bench: %s\n", why.c_str());
    std::exit(1);
}

class Display {
public:
    Display() {
        int screenNumber = 0;
        connection_ = xcb_connect(nullptr, &screenNumber);
        if (xcb_connection_has_error(connection_))
            Fail("cannot open the X display in DISPLAY");
        xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(connection_));
        for (int i = 0; i < screenNumber; ++i)
            xcb_screen_next(&it);
        root_ = it.data->root;
        // Any number of clients may watch the root's children being mapped (only redirecting them
        // is exclusive), so this works beside a window manager too.
        const std::uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        if (auto* error =
                xcb_request_check(connection_, xcb_change_window_attributes_checked(
                                                   connection_, root_, XCB_CW_EVENT_MASK, &mask))) {
            std::free(error);
            Fail("cannot watch the root window");
        }
        const char name[] = "_NET_WM_PID";
        auto* atom = xcb_intern_atom_reply(
            connection_, xcb_intern_atom(connection_, 0, sizeof name - 1, name), nullptr);
        if (!atom)
            Fail("cannot intern _NET_WM_PID");
        netWmPid_ = atom->atom;
        std::free(atom);
    }
    ~Display() { xcb_disconnect(connection_); }
    Display(const Display&) = delete;
    Display& operator=(const Display&) = delete;

    // Drops what earlier runs left queued (their windows' unmaps and destructions).
    void Drain() {
        Sync();
        while (xcb_generic_event_t* event = xcb_poll_for_event(connection_))
            std::free(event);
    }

    // Waits for `pid`'s top-level window to be mapped; returns when that was seen, or nothing if
    // the child died or the timeout passed first.
    std::optional<Clock::time_point> WaitForMap(pid_t pid) {
        const auto deadline = Clock::now() + kMapTimeout;
        pollfd fd{xcb_get_file_descriptor(connection_), POLLIN, 0};
        while (Clock::now() < deadline) {
            while (xcb_generic_event_t* event = xcb_poll_for_event(connection_)) {
                const auto seen = Clock::now();
                std::unique_ptr<xcb_generic_event_t, decltype(&std::free)> owned(event, &std::free);
                if ((event->response_type & 0x7f) != XCB_MAP_NOTIFY)
                    continue;
                const auto* map = reinterpret_cast<xcb_map_notify_event_t*>(event);
                if (!map->override_redirect && WindowPid(map->window) == pid)
                    return seen;
            }
            if (xcb_connection_has_error(connection_))
                Fail("the X connection broke");
            int status = 0;
            if (waitpid(pid, &status, WNOHANG) == pid)
                return std::nullopt;
            poll(&fd, 1, 50);
        }
        return std::nullopt;
    }

private:
    // A round trip: every event the server sent before it is in the queue afterwards.
    void Sync() {
        std::free(
            xcb_get_input_focus_reply(connection_, xcb_get_input_focus(connection_), nullptr));
    }

    long WindowPid(xcb_window_t window) {
        auto* reply = xcb_get_property_reply(
            connection_,
            xcb_get_property(connection_, 0, window, netWmPid_, XCB_ATOM_CARDINAL, 0, 1), nullptr);
        long pid = -1;
        if (reply && reply->format == 32 && xcb_get_property_value_length(reply) == 4)
            pid = *static_cast<std::uint32_t*>(xcb_get_property_value(reply));
        std::free(reply);
        return pid;
    }

    xcb_connection_t* connection_ = nullptr;
    xcb_window_t root_ = 0;
    xcb_atom_t netWmPid_ = 0;
};

double Milliseconds(const timeval& t) {
    return t.tv_sec * 1e3 + t.tv_usec / 1e3;
}

Sample RunOnce(Display& display, const char* program) {
    display.Drain();
    const auto start = Clock::now();
    const pid_t pid = fork();
    if (pid < 0)
        Fail(std::string("fork: ") + std::strerror(errno));
    if (pid == 0) {
        const int null = open("/dev/null", O_WRONLY);
        dup2(null, STDOUT_FILENO);
        dup2(null, STDERR_FILENO);
        setenv("QT_QPA_PLATFORM", "xcb", 1); // both programs are Qt ones; measure them on X
        char* argv[] = {const_cast<char*>(program), nullptr};
        execv(program, argv);
        _exit(127);
    }
    const auto mapped = display.WaitForMap(pid);
    kill(pid, SIGKILL);
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid)
        Fail(std::string("wait4: ") + std::strerror(errno));
    if (!mapped)
        Fail(std::string(program) + " mapped no window of its own (exit status " +
             std::to_string(status) + ")");
    return {std::chrono::duration<double, std::milli>(*mapped - start).count(),
            Milliseconds(usage.ru_utime) + Milliseconds(usage.ru_stime), usage.ru_maxrss / 1024.0};
}

const char* Name(const char* path) {
    const char* slash = std::strrchr(path, '/');
    return slash ? slash + 1 : path;
}

struct Summary {
    double median, min, max;
};

Summary Summarise(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    const double median = n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
    return {median, values.front(), values.back()};
}

void PrintRow(const char* what, const char* unit, const Summary& s) {
    std::printf("  %-22s %9.1f %9.1f %9.1f  %s\n", what, s.median, s.min, s.max, unit);
}

} // namespace

int main(int argc, char** argv) {
    int runs = 20;
    std::vector<const char*> programs;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--runs") == 0 && i + 1 < argc)
            runs = std::atoi(argv[++i]);
        else
            programs.push_back(argv[i]);
    }
    if (programs.size() < 2 || runs < 1) {
        std::fprintf(stderr, "usage: startup_bench [--runs N] PROGRAM YARDSTICK...\n");
        return 2;
    }
    const std::size_t count = programs.size();

    Display display;
    for (const char* program : programs)
        RunOnce(display, program); // warm-up: the file cache, the font cache
    std::vector<std::vector<Sample>> samples(count);
    for (int run = 0; run < runs; ++run)
        for (std::size_t p = 0; p < count; ++p) {
            samples[p].push_back(RunOnce(display, programs[p]));
            std::this_thread::sleep_for(std::chrono::milliseconds(50)); // let the server settle
        }

    std::printf(
        "fork/exec to the top-level window mapped, CPU time and peak memory (wait4), %d runs "
        "each on DISPLAY=%s\n",
        runs, std::getenv("DISPLAY") ? std::getenv("DISPLAY") : "");
    std::printf("  %-22s %9s %9s %9s\n", "", "median", "min", "max");
    std::vector<Summary> time(count), cpu(count), memory(count);
    for (std::size_t p = 0; p < count; ++p) {
        std::vector<double> ms, cpuMs, mib;
        for (const Sample& s : samples[p]) {
            ms.push_back(s.milliseconds);
            cpuMs.push_back(s.cpuMilliseconds);
            mib.push_back(s.peakMiB);
        }
        time[p] = Summarise(ms);
        cpu[p] = Summarise(cpuMs);
        memory[p] = Summarise(mib);
        std::printf("%s\n", programs[p]);
        PrintRow("time to mapped", "ms", time[p]);
        PrintRow("CPU time", "ms", cpu[p]);
        PrintRow("peak memory", "MiB", memory[p]);
    }
    for (std::size_t p = 1; p < count; ++p)
        std::printf("%s / %s (medians): time %.2f, CPU time %.2f, memory %.2f\n", Name(programs[0]),
                    Name(programs[p]), time[0].median / time[p].median,
                    cpu[0].median / cpu[p].median, memory[0].median / memory[p].median);
    return 0;
}
