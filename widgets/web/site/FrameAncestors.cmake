# The policy's frame-ancestors from the build setting SIGNCALC_FRAME_ANCESTORS: the sites that may
# show the page in a frame, separated by blanks. The setting is read as the one text it was given,
# before CMake would take a ';' in it for the separator of a list, so that nothing in it can end
# the directive and start another one of the policy: a deployer who wrote one means a list of
# sites, and gets the reason his value was refused.
function(signcalc_frame_ancestors value out)
    set(setting SIGNCALC_FRAME_ANCESTORS)
    string(REGEX MATCH "[^ \tA-Za-z0-9.*:/'_-]" bad "${value}")
    if(bad STREQUAL ";")
        message(FATAL_ERROR "${setting}: a ';' ends the policy's frame-ancestors, and what follows "
                            "it would be a directive of its own; give the sites separated by blanks")
    elseif(bad STREQUAL ",")
        message(FATAL_ERROR "${setting}: a ',' in the header ends the policy and starts another; "
                            "give the sites separated by blanks")
    elseif(NOT bad STREQUAL "")
        message(FATAL_ERROR "${setting}: '${bad}' is in no source of a policy")
    endif()
    string(REGEX MATCHALL "[^ \t]+" words "${value}")
    set(sources "")
    foreach(a IN LISTS words)
        if(a MATCHES "^'?(self|none)'?$")
            set(a "'${CMAKE_MATCH_1}'")
        elseif(a STREQUAL "*" OR a MATCHES "^https?:(//\\*)?$")
            message(WARNING "${setting}: ${a} lets any site show the page in a frame, where that "
                            "site's own page may cover it and take the clicks meant for it "
                            "(clickjacking); name the sites that may frame it instead")
        elseif(a MATCHES "^[A-Za-z][A-Za-z0-9+.-]*:$")
            message(FATAL_ERROR "${setting}: ${a} names no site: the documents of such addresses "
                                "(data:, blob:) are made by whichever site opens them, so any site "
                                "could frame the page through one; give the sites themselves")
        elseif(NOT a MATCHES "^([A-Za-z][A-Za-z0-9+.-]*://)?(\\*\\.)?[A-Za-z0-9-]+(\\.[A-Za-z0-9-]+)*(:([0-9]+|\\*))?(/[A-Za-z0-9._~/-]*)?$")
            message(FATAL_ERROR "${setting}: ${a} is not a source of a policy")
        endif()
        list(APPEND sources "${a}")
    endforeach()
    if(NOT sources)
        message(FATAL_ERROR "${setting} is empty: none lets no site frame the page")
    endif()
    list(LENGTH sources count)
    if("'none'" IN_LIST sources AND count GREATER 1)
        message(FATAL_ERROR "${setting}: none lets no site frame the page, and beside other sources "
                            "browsers ignore it; give none alone, or the sites")
    endif()
    list(JOIN sources " " sources)
    set(${out} "${sources}" PARENT_SCOPE)
endfunction()
