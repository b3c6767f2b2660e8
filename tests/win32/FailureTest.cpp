// How Signcalc.exe ends on an error that nothing handles, with the program's own terminate
// handler and throw helpers (app/Terminate.cpp) that take the standard library's place
// in it: each case runs in a child process (this program, started with --case N), whose standard
// error and exit code the test reads.

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// The test process and its child are the same program, so a case's index in kCases means the same
// in both and is all that passes between them. A plain function pointer holds the body, so its
// lambda can capture nothing.
struct Case {
    const char* name;
    void (*run)();
    const char* report; // what the standard error starts with
    DWORD exitCode;     // 3: abort()
};

const char* volatile noText = nullptr; // not known to the compiler as null

// An exception whose text cannot be read: the handler is entered again while it reports.
struct Unreadable : std::exception {
    const char* what() const noexcept override { std::terminate(); }
};

const Case kCases[] = {
    {"an uncaught standard exception", [] { throw std::runtime_error("no such board"); },
     "terminate called after throwing an instance of 'St13runtime_error'\n"
     "  what():  no such board\n",
     3},
    {"an uncaught exception of another type", [] { throw 7; },
     "terminate called after throwing an instance of 'i'\n", 3},
    {"std::terminate without an exception", [] { std::terminate(); },
     "terminate called without an active exception\n", 3},
    {"a string longer than its maximum",
     [] {
         // One past max_size() fails the length check before memory is asked for, so the result
         // does not depend on how much the machine has.
         std::u16string text;
         text.reserve(text.max_size() + 1);
     },
     "terminate called after throwing an instance of 'std::length_error'\n"
     "  what():  basic_string::_M_create\n",
     3},
    {"a vector longer than its maximum",
     [] {
         std::vector<int> sides;
         sides.reserve(sides.max_size() + 1);
     },
     "terminate called after throwing an instance of 'std::length_error'\n"
     "  what():  vector::reserve\n",
     3},
    {"a substring past the end", [] { (void)std::u16string(u"50").substr(3); },
     "terminate called after throwing an instance of 'std::out_of_range'\n"
     "  what():  basic_string::substr: __pos (which is 3) > this->size() (which is 2)\n",
     3},
    {"an element past a vector's end", [] { (void)std::vector<int>(2).at(5); },
     "terminate called after throwing an instance of 'std::out_of_range'\n"
     "  what():  vector::_M_range_check: __n (which is 5) >= this->size() (which is 2)\n",
     3},
    {"an empty function called, thrown by the library as before",
     [] {
         std::function<void()> empty;
         empty();
     },
     "terminate called after throwing an instance of 'St17bad_function_call'\n"
     "  what():  bad_function_call\n",
     3},
    {"an exception whose text ends the program again", [] { throw Unreadable(); },
     "terminate called recursively\n", 3},
    {"a string made from a null pointer", [] { std::string text(noText); },
     "terminate called after throwing an instance of 'std::logic_error'\n"
     "  what():  basic_string: construction from null is not valid\n",
     3},
    {"an allocation beyond the allocator's maximum still throws std::bad_alloc",
     [] {
         // For 64 bits the count is 2^61, and at 4 bytes each 2^63 bytes: one more than the
         // largest object size, yet without overflowing size_t.
         try {
             (void)std::allocator<std::int32_t>().allocate(SIZE_MAX / 8 + 1);
         } catch (const std::bad_alloc&) {
             std::fputs("caught", stderr);
             // Exit code 0 tells the caught exception apart from abort()'s 3 and from the 1 that
             // main returns after a case.
             std::exit(0);
         }
     },
     "caught", 0},
};

struct Outcome {
    std::string errors;
    DWORD exitCode = 0;
};

// Starts this program again with --case and the index, collects its output through a pipe until
// the pipe ends, then takes the exit code. If the pipe or the process cannot be made, the text and
// the code -1 match no case, so the comparison in the test fails.
Outcome RunCase(std::size_t index) {
    std::wstring self(MAX_PATH, L'\0');
    self.resize(GetModuleFileNameW(nullptr, self.data(), DWORD(self.size())));
    // The quotes keep a path with blanks as one argument, so that the child's main sees argc == 3.
    // The string is not const because CreateProcessW may write into its command line.
    std::wstring command = L"\"" + self + L"\" --case " + std::to_wstring(index);

    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    HANDLE read = nullptr, write = nullptr;
    if (!CreatePipe(&read, &write, &inherit, 0))
        return {"no pipe", DWORD(-1)};
    // Both ends were made inheritable; the child needs just the writing one.
    SetHandleInformation(read, HANDLE_FLAG_INHERIT, 0);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdOutput = write;
    startup.hStdError = write;
    PROCESS_INFORMATION process{};
    const BOOL started = CreateProcessW(self.c_str(), command.data(), nullptr, nullptr, TRUE,
                                        CREATE_NO_WINDOW, nullptr, nullptr, &startup, &process);
    // The child has its own copy by now. With this one left open, the pipe would never end and the
    // ReadFile loop below would wait forever.
    CloseHandle(write);
    Outcome outcome;
    if (!started) {
        CloseHandle(read);
        return {"not started", DWORD(-1)};
    }
    char buffer[512];
    DWORD got = 0;
    // Reading comes before the wait for the process, since a child that fills the pipe blocks
    // until someone reads it. The buffer has no terminating null, hence the explicit length.
    while (ReadFile(read, buffer, sizeof buffer, &got, nullptr) && got)
        outcome.errors.append(buffer, got);
    CloseHandle(read);
    // 99 is no case's expected code.
    if (WaitForSingleObject(process.hProcess, 60'000) != WAIT_OBJECT_0)
        TerminateProcess(process.hProcess, 99);
    GetExitCodeProcess(process.hProcess, &outcome.exitCode);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return outcome;
}

TEST(FailureReport, EndsTheProgramWithTheErrorOnTheStandardError) {
    for (std::size_t i = 0; i < std::size(kCases); ++i) {
        SCOPED_TRACE(kCases[i].name);
        const Outcome outcome = RunCase(i);
        // Just the start is compared, so the runtime may add text after the report; output shorter
        // than the report still fails.
        EXPECT_EQ(outcome.errors.substr(0, std::strlen(kCases[i].report)), kCases[i].report)
            << "the whole standard error: " << outcome.errors;
        EXPECT_EQ(outcome.exitCode, kCases[i].exitCode);
    }
}

} // namespace

int main(int argc, char** argv) {
    // Handled before GoogleTest is set up: run inside a test, a thrown exception could be caught
    // by the framework and never reach the terminate handler.
    if (argc == 3 && std::string(argv[1]) == "--case") {
        kCases[std::strtoul(argv[2], nullptr, 10)].run();
        return 1; // every case ends the program itself
    }
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
