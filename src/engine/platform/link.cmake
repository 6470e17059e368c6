# The HTTP client links cpp-httplib (built with OpenSSL, so https works too).
pkg_check_modules(HTTPLIB REQUIRED IMPORTED_TARGET cpp-httplib)
target_link_libraries(talom_engine PUBLIC PkgConfig::HTTPLIB)
