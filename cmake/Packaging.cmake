# The Debian package (`cmake --build build --target package`, or `cpack` in the build tree).
# Its run-time dependencies are what dpkg-shlibdeps finds the program linked against.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME signcalc)
set(CPACK_PACKAGE_VENDOR "Sign board shop")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "price calculator for construction-site sign boards")
set(CPACK_PACKAGE_DESCRIPTION [=[
A desktop calculator for the rectangular sign boards a sign shop makes for
construction sites: a traffic scheme, a site passport or an information board.
It prices a board by its width and height, the face material and whether the
face is reflective, and describes the order. The program's text is Russian.

Калькулятор щитов: цена щита для строительной площадки (схема движения,
паспорт стройки, информационный щит) по ширине и высоте, материалу и
светоотражающему покрытию, с описанием заказа.]=])
# The shop's contact and homepage follow SIGNCALC_SHOP_ADDRESS (data/CMakeLists.txt).
set(CPACK_PACKAGE_CONTACT "${SIGNCALC_CONTACT}")
set(CPACK_STRIP_FILES ON)

# signcalc_<version>_<architecture>.deb, named here so that the package tests know the file.
execute_process(COMMAND dpkg --print-architecture OUTPUT_VARIABLE SIGNCALC_DEBIAN_ARCHITECTURE
                OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE ${SIGNCALC_DEBIAN_ARCHITECTURE})
set(CPACK_DEBIAN_FILE_NAME
    ${CPACK_PACKAGE_NAME}_${PROJECT_VERSION}_${CPACK_DEBIAN_PACKAGE_ARCHITECTURE}.deb)
set(SIGNCALC_DEBIAN_PACKAGE ${PROJECT_BINARY_DIR}/${CPACK_DEBIAN_FILE_NAME})
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${CPACK_PACKAGE_CONTACT}")
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${SIGNCALC_HOMEPAGE}")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The window's Tahoma, which the Qt backend loads from SIGNCALC_FONT_DIR when the system lacks it.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS fonts-wine)

include(CPack)
