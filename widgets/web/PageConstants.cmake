# The numbers page.js and the program exchange, written out for the page from the C++ that defines
# them: the page's event kinds (TPageEvent in Native.h, numbered in order) and the bits of the
# shift keys (TShiftFlag in Forms.h). Run when the build is
# configured, and again whenever either header changes.
function(signcalc_page_constants output)
    set(native ${CMAKE_CURRENT_SOURCE_DIR}/Native.h)
    set(forms ${CMAKE_CURRENT_SOURCE_DIR}/../Forms.h)
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${native} ${forms})
    file(READ ${native} native_text)
    file(READ ${forms} forms_text)

    if(NOT native_text MATCHES "enum class TPageEvent {([^}]*)}")
        message(FATAL_ERROR "no TPageEvent in ${native}")
    endif()
    string(REGEX REPLACE "[ \n]" "" kinds "${CMAKE_MATCH_1}")
    string(REPLACE "," ";" kinds "${kinds}")
    set(entries "")
    set(number 0)
    foreach(kind IN LISTS kinds)
        list(APPEND entries "${kind}: ${number}")
        math(EXPR number "${number} + 1")
    endforeach()
    list(JOIN entries ", " events)

    foreach(enum TShiftFlag)
        if(NOT forms_text MATCHES "enum ${enum} : unsigned {([^}]*)}")
            message(FATAL_ERROR "no ${enum} in ${forms}")
        endif()
        string(REGEX REPLACE "[ \n]" "" bits "${CMAKE_MATCH_1}")
        string(REPLACE "," ";" bits "${bits}")
        set(entries "")
        foreach(bit IN LISTS bits)
            if(NOT bit MATCHES "^([A-Za-z]+)=([0-9]+)$")
                message(FATAL_ERROR "${enum}: ${bit} is not NAME = NUMBER")
            endif()
            list(APPEND entries "${CMAKE_MATCH_1}: ${CMAKE_MATCH_2}")
        endforeach()
        list(JOIN entries ", " ${enum})
    endforeach()

    file(CONFIGURE OUTPUT ${output} CONTENT
"// Written by PageConstants.cmake from Native.h and Forms.h: the numbers the program takes.
var SC_EVENT = {${events}};
var SC_SHIFT = {${TShiftFlag}};
")
endfunction()
