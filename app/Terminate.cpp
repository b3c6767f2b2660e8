// How Signcalc.exe ends on an error that nothing handles. The program catches no exception, so
// whatever is thrown ends it through std::terminate. The standard library's own terminate handler
// names the exception's type through its demangler (and printf); its throw helpers build exception
// objects that carry their text in a second string implementation: together some 120 KB of a GUI
// program, for a report that goes to the standard error. Setting a handler of our own with
// std::set_terminate would not leave them out: the library's handler is the initial value of the
// handler it keeps, linked with any throw. So these definitions take the library's names, its own
// objects are not linked at all, and the program ends the same way for less:
// - the terminate handler writes the exception's (mangled) type name and what() and aborts;
// - a throw helper whose exception carries a text writes the report that exception would have
//   led to and aborts, without building it (the program catches none);
// - the helpers of exceptions without a text throw them as before.
// tests/win32/FailureTest.cpp checks every report, through these definitions linked into it.

#include <windows.h>

#include <cstdarg>
#include <cstdlib>
#include <cstring>
#include <cxxabi.h>
#include <exception>
#include <new>
#include <typeinfo>

namespace {

void Write(const char* text, std::size_t length) {
    DWORD written = 0;
    WriteFile(GetStdHandle(STD_ERROR_HANDLE), text, DWORD(length), &written, nullptr);
}

void Write(const char* text) {
    Write(text, std::strlen(text));
}

[[noreturn]] void Report(const char* type, const char* what) {
    Write("terminate called after throwing an instance of '");
    Write(type);
    Write("'");
    if (what) {
        Write("\n  what():  ");
        Write(what);
    }
    Write("\n");
    std::abort();
}

// The library's texts for out_of_range use %s and %zu only.
[[noreturn]] void ReportFormatted(const char* type, const char* format, std::va_list args) {
    char what[256];
    std::size_t n = 0;
    auto put = [&](char c) {
        if (n + 1 < sizeof what)
            what[n++] = c;
    };
    for (const char* f = format; *f; ++f) {
        if (f[0] == '%' && f[1] == 's') {
            for (const char* s = va_arg(args, const char*); *s; ++s)
                put(*s);
            ++f;
        } else if (f[0] == '%' && f[1] == 'z' && f[2] == 'u') {
            char digits[24];
            int d = 0;
            for (std::size_t v = va_arg(args, std::size_t); d == 0 || v; v /= 10)
                digits[d++] = char('0' + v % 10);
            while (d)
                put(digits[--d]);
            f += 2;
        } else {
            put(*f);
        }
    }
    what[n] = '\0';
    Report(type, what);
}

} // namespace

namespace __gnu_cxx {

void __verbose_terminate_handler() {
    static bool terminating = false;
    if (terminating) { // a handler that throws again
        Write("terminate called recursively\n");
        std::abort();
    }
    terminating = true;
    const std::type_info* type = abi::__cxa_current_exception_type();
    if (!type) {
        Write("terminate called without an active exception\n");
        std::abort();
    }
    try {
        throw;
    } catch (const std::exception& e) {
        Report(type->name(), e.what());
    } catch (...) {
        Report(type->name(), nullptr);
    }
}

} // namespace __gnu_cxx

namespace std {

void __throw_bad_exception() {
    throw bad_exception();
}
void __throw_bad_alloc() {
    throw bad_alloc();
}
void __throw_bad_array_new_length() {
    throw bad_array_new_length();
}
void __throw_bad_cast() {
    throw bad_cast();
}
void __throw_bad_typeid() {
    throw bad_typeid();
}

void __throw_logic_error(const char* what) {
    Report("std::logic_error", what);
}
void __throw_domain_error(const char* what) {
    Report("std::domain_error", what);
}
void __throw_invalid_argument(const char* what) {
    Report("std::invalid_argument", what);
}
void __throw_length_error(const char* what) {
    Report("std::length_error", what);
}
void __throw_out_of_range(const char* what) {
    Report("std::out_of_range", what);
}
void __throw_runtime_error(const char* what) {
    Report("std::runtime_error", what);
}
void __throw_range_error(const char* what) {
    Report("std::range_error", what);
}
void __throw_overflow_error(const char* what) {
    Report("std::overflow_error", what);
}
void __throw_underflow_error(const char* what) {
    Report("std::underflow_error", what);
}

void __throw_out_of_range_fmt(const char* format, ...) {
    std::va_list args;
    va_start(args, format);
    ReportFormatted("std::out_of_range", format, args);
}

} // namespace std
