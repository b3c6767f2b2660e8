# What Signcalc.exe costs to ship, read from the built file (a CTest test, cmake -P):
#   cmake -DPROGRAM=Signcalc.exe -DCHECK=size -DBUDGET=BYTES -P CheckProgram.cmake
#       fails when the program is larger than BUDGET bytes;
#   cmake -DPROGRAM=Signcalc.exe -DCHECK=imports -DOBJDUMP=objdump -P CheckProgram.cmake
#       fails when it imports from a DLL that is not Windows' own (a run-time of the compiler's,
#       say), which would have to be shipped beside it.
cmake_minimum_required(VERSION 3.25)

if(NOT EXISTS "${PROGRAM}")
    message(FATAL_ERROR "${PROGRAM}: no such file")
endif()

if(CHECK STREQUAL "size")
    file(SIZE "${PROGRAM}" size)
    message(STATUS "${PROGRAM}: ${size} bytes, the budget ${BUDGET}")
    if(size GREATER BUDGET)
        math(EXPR over "${size} - ${BUDGET}")
        message(FATAL_ERROR "${PROGRAM} is ${size} bytes, ${over} over its budget of ${BUDGET}")
    endif()
elseif(CHECK STREQUAL "imports")
    # DLLs that every Windows the program runs on has in its system folder.
    set(windows_dlls advapi32 comctl32 comdlg32 dwmapi gdi32 kernel32 msvcrt ole32 oleacc oleaut32
        shell32 shlwapi user32 uxtheme version)
    execute_process(COMMAND "${OBJDUMP}" -p "${PROGRAM}" OUTPUT_VARIABLE headers
                    RESULT_VARIABLE result)
    if(NOT result EQUAL 0)
        message(FATAL_ERROR "${OBJDUMP} -p ${PROGRAM} failed: ${result}")
    endif()
    string(REGEX MATCHALL "DLL Name: [^\r\n]+" names "${headers}")
    if(NOT names)
        message(FATAL_ERROR "${PROGRAM}: no imports read, which no Windows program has")
    endif()
    set(foreign)
    foreach(name IN LISTS names)
        string(REGEX REPLACE "^DLL Name: (.+)\\.[Dd][Ll][Ll]$" "\\1" dll "${name}")
        string(TOLOWER "${dll}" dll)
        message(STATUS "${PROGRAM} imports from ${dll}.dll")
        if(NOT dll IN_LIST windows_dlls)
            list(APPEND foreign "${dll}.dll")
        endif()
    endforeach()
    if(foreign)
        message(FATAL_ERROR "${PROGRAM} needs DLLs that are not Windows' own: ${foreign}")
    endif()
else()
    message(FATAL_ERROR "CHECK is size or imports, not '${CHECK}'")
endif()
