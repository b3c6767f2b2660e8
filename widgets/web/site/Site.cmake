# Writes the site ${SITE} from the files assembled in ${STAGE}, as a server deploys it: every file
# that a page or another file refers to carries a digest of its content in its name, so that a
# server may let browsers keep it for ever; the page (index.html), its service worker (sw.js) and
# the manifest keep their names and are asked for anew on each visit. ${SETTINGS} holds the
# build's settings (the tools, the templates, the frame-ancestors of the policy, the folder of
# the form's markup and style, which go into the page and its style sheet). Beside the site, in
# ${SERVER}, the nginx server block; in the site, _headers, as static hosts read it.
cmake_policy(VERSION 3.25)
include(${SETTINGS})
file(REMOVE_RECURSE ${SITE})
file(MAKE_DIRECTORY ${SITE})
file(COPY ${STAGE}/ DESTINATION ${SITE})

# The files that refer to others, and those that are referred to, leaves first: a file's name
# changes what refers to it, so the style takes the font's name, the script the module's.
set(referring index.html manifest.webmanifest page.css signcalc.js)
file(GLOB named RELATIVE ${SITE} ${SITE}/*.png ${SITE}/*.svg ${SITE}/*.woff2 ${SITE}/*.wasm)
list(SORT named)
list(APPEND named early.js page.css signcalc.js)
foreach(f IN LISTS referring)
    file(READ ${SITE}/${f} text_${f})
endforeach()
# The form the window's program wrote: its elements in the page's body, before the
# script, and their places in the style.
file(READ ${FORM}/form.html form_html)
file(READ ${FORM}/form.css form_css)
if(NOT text_index.html MATCHES "\n</body>")
    message(FATAL_ERROR "index.html has no </body>")
endif()
string(REPLACE "\n</body>" "\n${form_html}</body>" text_index.html "${text_index.html}")
string(APPEND text_page.css "\n/* The form's places, as its program lays it out. */\n${form_css}")
# The style comes in every first response, which must fit a phone's first round trip: without its
# comments, which are for whoever reads page.css.in, its indents and its empty lines.
string(REGEX REPLACE "/\\*([^*]|\\*+[^*/])*\\*+/" "" text_page.css "${text_page.css}")
string(REGEX REPLACE "\n[ \n]*" "\n" text_page.css "${text_page.css}")
# The SHA-256 digest of `text` in base64, as a policy names an inline element by its content.
function(digest_base64 text var)
    string(SHA256 hex "${text}")
    set(alphabet "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/")
    string(APPEND hex "00") # 32 bytes: ten groups of three and two more, padded to a group
    set(out "")
    foreach(at RANGE 0 63 6)
        string(SUBSTRING ${hex} ${at} 6 group)
        math(EXPR bits "0x${group}")
        foreach(shift 18 12 6 0)
            math(EXPR i "(${bits} >> ${shift}) & 63")
            string(SUBSTRING ${alphabet} ${i} 1 c)
            string(APPEND out ${c})
        endforeach()
    endforeach()
    string(SUBSTRING ${out} 0 43 out)
    set(${var} "${out}=" PARENT_SCOPE)
endfunction()

set(hashed "")
foreach(f IN LISTS named)
    # The style and the first script come inside the page itself, which then paints its form and
    # keeps what the user does on it without waiting for another file; the policy allows each by
    # its digest.
    if(f STREQUAL "page.css" OR f STREQUAL "early.js")
        if(f STREQUAL "page.css") # as the font's name and the form's places have made it
            set(element "<link rel=\"stylesheet\" href=\"page.css\">")
            set(tag style)
            set(content "${text_page.css}")
        else()
            set(element "<script src=\"early.js\" defer></script>")
            set(tag script)
            file(READ ${SITE}/${f} content)
        endif()
        string(FIND "${text_index.html}" "${element}" at)
        if(at EQUAL -1 OR content MATCHES "</")
            message(FATAL_ERROR "index.html has no ${element}, or ${f} cannot go inside <${tag}>")
        endif()
        digest_base64("${content}" digest)
        string(REPLACE "${element}" "<${tag}>${content}</${tag}>" text_index.html
               "${text_index.html}")
        string(REPLACE "${tag}-src 'self'" "${tag}-src 'self' 'sha256-${digest}'" text_index.html
               "${text_index.html}")
        file(REMOVE ${SITE}/${f})
        continue()
    endif()
    if(f IN_LIST referring)
        file(WRITE ${SITE}/${f} "${text_${f}}")
    endif()
    file(SHA256 ${SITE}/${f} digest)
    string(SUBSTRING ${digest} 0 12 digest)
    string(REGEX REPLACE "^(.*)(\\.[^.]+)$" "\\1.${digest}\\2" name ${f})
    file(RENAME ${SITE}/${f} ${SITE}/${name})
    # Every reference is a quoted name; a file nothing refers to would be left behind by a browser.
    set(found FALSE)
    foreach(r IN LISTS referring)
        string(FIND "${text_${r}}" "\"${f}\"" at)
        if(at GREATER -1)
            string(REPLACE "\"${f}\"" "\"${name}\"" text_${r} "${text_${r}}")
            set(found TRUE)
        endif()
    endforeach()
    if(NOT found)
        message(FATAL_ERROR "Nothing on the site refers to ${f}")
    endif()
    list(APPEND hashed ${name})
endforeach()

# The build, named by all of its files: the page carries it, and the service worker takes a page
# only of its own build.
set(digests "")
foreach(f IN LISTS hashed)
    string(APPEND digests "${f}\n")
endforeach()
string(APPEND digests "${text_index.html}${text_manifest.webmanifest}")
string(SHA256 SITE_BUILD "${digests}")
string(SUBSTRING ${SITE_BUILD} 0 16 SITE_BUILD)
string(REPLACE "</head>" "<meta name=\"signcalc-build\" content=\"${SITE_BUILD}\">\n</head>"
       text_index.html "${text_index.html}")
file(WRITE ${SITE}/index.html "${text_index.html}")
file(WRITE ${SITE}/manifest.webmanifest "${text_manifest.webmanifest}")
# The worker's lists: what the page needs to price a board, and the pictures (the icons of the
# page and of its manifest), which the form draws none of.
set(needed ${hashed})
list(FILTER needed EXCLUDE REGEX "\\.(png|svg|ico|webp|jpg)$")
set(pictures ${hashed})
list(FILTER pictures INCLUDE REGEX "\\.(png|svg|ico|webp|jpg)$")
foreach(list needed pictures)
    list(TRANSFORM ${list} REPLACE "^(.+)$" "\"\\1\"")
    list(JOIN ${list} ", " ${list})
endforeach()
set(SITE_FILES "${needed}")
set(SITE_EXTRAS "${pictures}")
configure_file(${SW_TEMPLATE} ${SITE}/sw.js @ONLY)

# What the server sends: the page's own policy as a header, with the sites that may frame it,
# which a policy in the page cannot say; caching for ever for the named files, and asking anew for
# the others; the module's type, so that the browser compiles it while it downloads.
if(NOT text_index.html MATCHES "http-equiv=\"Content-Security-Policy\" content=\"([^\"]+)\"")
    message(FATAL_ERROR "index.html has no Content-Security-Policy")
endif()
set(SITE_POLICY "${CMAKE_MATCH_1}; frame-ancestors ${FRAME_ANCESTORS}")
set(forever "public, max-age=31536000, immutable")
file(GLOB unnamed RELATIVE ${SITE} ${SITE}/*)
list(REMOVE_ITEM unnamed ${hashed})
list(SORT unnamed)
# The headers of every response, errors included, in _headers and as nginx's add_header lines:
# the policy; no sniffing of types and no referrer; no window of another site that the page opens
# or that opens it shares its process or a handle on it, and no other site takes its files; and
# the browser's features the page never uses turned off.
set(HEADERS "/*\n")
set(NGINX_HEADERS "")
function(send_everywhere name value)
    string(REPLACE "\"" "\\\"" quoted "${value}")
    set(HEADERS "${HEADERS}  ${name}: ${value}\n" PARENT_SCOPE)
    set(NGINX_HEADERS "${NGINX_HEADERS}    add_header ${name} \"${quoted}\" always;\n" PARENT_SCOPE)
endfunction()
send_everywhere(Content-Security-Policy "${SITE_POLICY}")
send_everywhere(X-Content-Type-Options nosniff)
send_everywhere(Referrer-Policy no-referrer)
send_everywhere(Cross-Origin-Opener-Policy same-origin)
send_everywhere(Cross-Origin-Resource-Policy same-origin)
set(unused accelerometer autoplay camera display-capture
    encrypted-media fullscreen gamepad geolocation gyroscope hid identity-credentials-get
    idle-detection local-fonts magnetometer microphone midi otp-credentials payment
    picture-in-picture publickey-credentials-create publickey-credentials-get screen-wake-lock
    serial storage-access usb window-management xr-spatial-tracking)
list(TRANSFORM unused APPEND "=()")
list(JOIN unused ", " unused)
send_everywhere(Permissions-Policy "${unused}")
string(REGEX REPLACE "\n$" "" NGINX_HEADERS "${NGINX_HEADERS}")
string(APPEND HEADERS "/\n  Cache-Control: no-cache\n")
foreach(f IN LISTS unnamed)
    string(APPEND HEADERS "/${f}\n  Cache-Control: no-cache\n")
endforeach()
foreach(f IN LISTS hashed)
    string(APPEND HEADERS "/${f}\n  Cache-Control: ${forever}\n")
    if(f MATCHES "\\.wasm$")
        string(APPEND HEADERS "  Content-Type: application/wasm\n")
    endif()
endforeach()
configure_file(${NGINX_TEMPLATE} ${SERVER}/nginx.conf @ONLY)

# Each text beside its compressed copies, which a server sends to a browser that takes them.
file(GLOB texts ${SITE}/*.html ${SITE}/*.css ${SITE}/*.js ${SITE}/*.wasm ${SITE}/*.svg
     ${SITE}/*.webmanifest ${SITE}/*.txt)
foreach(f IN LISTS texts)
    execute_process(COMMAND ${GZIP} -9 -n -k -f ${f} COMMAND_ERROR_IS_FATAL ANY)
    execute_process(COMMAND ${BROTLI} -q 11 -k -f ${f} COMMAND_ERROR_IS_FATAL ANY)
endforeach()
file(WRITE ${SITE}/_headers "${HEADERS}")
