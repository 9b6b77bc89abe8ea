# Support for connector tests: a loopback HTTP server (cpp-httplib; Debian ships it
# compiled) and a temporary data folder installed as the program's settings.
pkg_check_modules(HTTPLIB REQUIRED IMPORTED_TARGET cpp-httplib)
file(GLOB FYTO_TEST_HTTP_SOURCES CONFIGURE_DEPENDS support/http/*.cpp support/http/*.h)
add_library(fytotest_http STATIC ${FYTO_TEST_HTTP_SOURCES})
target_include_directories(fytotest_http PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(fytotest_http PUBLIC fytotestsupport fytoconfig Qt6::Core PRIVATE PkgConfig::HTTPLIB)
