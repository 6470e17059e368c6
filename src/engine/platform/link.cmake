# The HTTP client links cpp-httplib (built with OpenSSL, so https works too).
pkg_check_modules(HTTPLIB REQUIRED IMPORTED_TARGET cpp-httplib)
target_link_libraries(talom_engine PUBLIC PkgConfig::HTTPLIB)
# Digests (SHA-256) come from OpenSSL's libcrypto, compression and CRC-32 from zlib.
find_package(OpenSSL REQUIRED COMPONENTS Crypto)
find_package(ZLIB REQUIRED)
target_link_libraries(talom_engine PUBLIC OpenSSL::Crypto ZLIB::ZLIB)
