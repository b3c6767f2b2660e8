# The build's check of the web font's characters against every text the program can show: it
# passes on the texts as they are, and fails, naming the character, on each case below, a text
# changed or added as a change to the program would. Run by CTest with PYTHON, SCRIPT (the
# build's subset-font.py), FONT, CHARACTERS, CORE (the core's texts), FORM (the form's markup)
# and WORK (a folder of its own).
cmake_policy(VERSION 3.25)
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
file(READ ${CORE} core)
file(READ ${FORM} form)
file(READ ${CHARACTERS} characters)

# name | what is changed | from | to | the character the check must name
set(cases
    "as built|none|||"
    "a description with a sign the font lacks|core||Цена 12 €\n|U+20AC"
    "a window caption with a letter the font lacks|form|Ширина (см)|Ширина (см²)|U+00B2"
    "a complaint with a Latin-1 letter|core||Höhe des Schildes unter 50 cm\n|U+00F6"
    "a list without the Russian small letters|characters|U+0410-044F|U+0410-042F|U+0430")

set(failures 0)
foreach(case IN LISTS cases)
    string(REPLACE "|" ";" fields "${case}")
    list(GET fields 0 name)
    list(GET fields 1 what)
    list(GET fields 2 from)
    list(GET fields 3 to)
    list(GET fields 4 named)
    set(texts_core "${core}")
    set(texts_form "${form}")
    set(texts_characters "${characters}")
    if(what STREQUAL "core")
        string(APPEND texts_core "${to}")
    elseif(NOT what STREQUAL "none")
        string(FIND "${texts_${what}}" "${from}" at)
        if(at EQUAL -1)
            message(SEND_ERROR "${name}: the ${what} has no ${from} to change")
        endif()
        string(REPLACE "${from}" "${to}" texts_${what} "${texts_${what}}")
    endif()
    file(WRITE ${WORK}/core.txt "${texts_core}")
    file(WRITE ${WORK}/form.html "${texts_form}")
    file(WRITE ${WORK}/characters.txt "${texts_characters}")
    execute_process(COMMAND ${PYTHON} ${SCRIPT} ${FONT} ${WORK}/characters.txt ${WORK}/font.ttf
                            ${WORK}/core.txt ${WORK}/form.html
                    RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE out)
    string(FIND "${out}" "${named}" at)
    if(named STREQUAL "")
        if(NOT status EQUAL 0 OR NOT EXISTS ${WORK}/font.ttf)
            message(SEND_ERROR "${name}: the check failed on the texts as built:\n${out}")
        endif()
    elseif(status EQUAL 0)
        message(SEND_ERROR "${name}: the check passed")
    elseif(at EQUAL -1)
        message(SEND_ERROR "${name}: the check failed without naming ${named}:\n${out}")
    else()
        message(STATUS "${name}: fails, as it must: ${out}")
    endif()
    file(REMOVE ${WORK}/font.ttf)
endforeach()
