// Measures how long Windows programs take from CreateProcess until their window is visible, and
// until they then wait for input with nothing left to do (WaitForInputIdle: the window made,
// shown and painted), taking turns after one unmeasured warm-up run each; prints the medians and
// the ratios of the first program to each of the others.
//
//   windows_startup_bench [--runs N] PROGRAM.exe YARDSTICK.exe...
//
// Program names without a folder are looked for beside this program. The window waited for is a
// visible top-level window of the new process with a non-empty area (so not the zero-sized
// application window of our form library). After each run the window is closed with WM_CLOSE.

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cwchar>
#include <string>
#include <vector>

namespace {

struct Sample {
    double visible, idle; // milliseconds
};

struct Search {
    DWORD process;
    HWND found = nullptr;
};

BOOL CALLBACK FindWindowOf(HWND hwnd, LPARAM lParam) {
    auto& search = *reinterpret_cast<Search*>(lParam);
    DWORD process = 0;
    GetWindowThreadProcessId(hwnd, &process);
    RECT rect;
    if (process == search.process && IsWindowVisible(hwnd) && GetWindowRect(hwnd, &rect) &&
        rect.right > rect.left && rect.bottom > rect.top) {
        search.found = hwnd;
        return FALSE;
    }
    return TRUE;
}

double Now() {
    static const double ticksPerMs = [] {
        LARGE_INTEGER f;
        QueryPerformanceFrequency(&f);
        return double(f.QuadPart) / 1000.0;
    }();
    LARGE_INTEGER t;
    QueryPerformanceCounter(&t);
    return double(t.QuadPart) / ticksPerMs;
}

[[noreturn]] void Fail(const std::wstring& why) {
    std::fwprintf(stderr, L"windows_startup_bench: %ls\n", why.c_str());
    std::exit(1);
}

std::wstring Beside(const std::wstring& name) {
    if (name.find_first_of(L"\\/") != std::wstring::npos)
        return name;
    std::wstring self(MAX_PATH, L'\0');
    self.resize(GetModuleFileNameW(nullptr, self.data(), DWORD(self.size())));
    return self.substr(0, self.find_last_of(L"\\/") + 1) + name;
}

Sample RunOnce(const std::wstring& program) {
    std::wstring commandLine = L"\"" + program + L"\"";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    const double start = Now();
    if (!CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                        nullptr, &startup, &process))
        Fail(L"cannot start " + program + L", error " + std::to_wstring(GetLastError()));
    Search search{process.dwProcessId};
    while (!search.found) {
        EnumWindows(FindWindowOf, reinterpret_cast<LPARAM>(&search));
        if (search.found)
            break;
        if (WaitForSingleObject(process.hProcess, 1) == WAIT_OBJECT_0)
            Fail(program + L" ended without showing a window");
        if (Now() - start > 30000)
            Fail(program + L" showed no window within 30 s");
    }
    const double visible = Now();
    WaitForInputIdle(process.hProcess, 30000);
    const double idle = Now();

    PostMessageW(search.found, WM_CLOSE, 0, 0);
    if (WaitForSingleObject(process.hProcess, 10000) == WAIT_TIMEOUT) {
        TerminateProcess(process.hProcess, 1);
        WaitForSingleObject(process.hProcess, 5000);
    }
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return {visible - start, idle - start};
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

} // namespace

int main() {
    int argc = 0;
    wchar_t** argv = CommandLineToArgvW(GetCommandLineW(), &argc);
    int runs = 20;
    std::vector<std::wstring> programs;
    for (int i = 1; i < argc; ++i) {
        if (std::wcscmp(argv[i], L"--runs") == 0 && i + 1 < argc)
            runs = _wtoi(argv[++i]);
        else
            programs.push_back(Beside(argv[i]));
    }
    if (programs.size() < 2 || runs < 1) {
        std::fprintf(stderr, "usage: windows_startup_bench [--runs N] PROGRAM YARDSTICK...\n");
        return 2;
    }

    for (const std::wstring& program : programs)
        RunOnce(program); // warm-up: the file cache, the font cache
    std::vector<std::vector<Sample>> samples(programs.size());
    // Each round starts with the next program, so that none always follows the same one.
    for (int run = 0; run < runs; ++run)
        for (std::size_t k = 0; k < programs.size(); ++k) {
            const std::size_t p = (std::size_t(run) + k) % programs.size();
            samples[p].push_back(RunOnce(programs[p]));
            Sleep(50); // let the server settle
        }

    std::printf("CreateProcess to the visible window, and to waiting for input; medians of %d runs "
                "each, in ms\n",
                runs);
    std::printf("  %-28s %9s %9s %9s %9s\n", "", "visible", "min", "max", "idle");
    std::vector<double> visible, idle;
    for (std::size_t p = 0; p < programs.size(); ++p) {
        std::vector<double> v, i;
        for (const Sample& s : samples[p]) {
            v.push_back(s.visible);
            i.push_back(s.idle);
        }
        visible.push_back(Median(v));
        idle.push_back(Median(i));
        const std::wstring& path = programs[p];
        std::printf("  %-28ls %9.1f %9.1f %9.1f %9.1f\n",
                    path.substr(path.find_last_of(L"\\/") + 1).c_str(), visible.back(),
                    *std::min_element(v.begin(), v.end()), *std::max_element(v.begin(), v.end()),
                    idle.back());
    }
    const std::wstring& first = programs[0];
    for (std::size_t p = 1; p < programs.size(); ++p)
        std::printf("%ls / %ls (medians): visible %.2f, idle %.2f\n",
                    first.substr(first.find_last_of(L"\\/") + 1).c_str(),
                    programs[p].substr(programs[p].find_last_of(L"\\/") + 1).c_str(),
                    visible[0] / visible[p], idle[0] / idle[p]);
    LocalFree(argv);
    return 0;
}
